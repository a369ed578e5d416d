#include "Dbf.h"
