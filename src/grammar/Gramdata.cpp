#include "grammar/Gramdata.h"

namespace lq {} // namespace lq
