/*
 * Registers the Qt resources named assets, from outside any namespace as Q_INIT_RESOURCE requires.
 */
#include "assets/Assets.h"

#include <QtCore/qglobal.h>
#include <QDir>

void InitAssets() { Q_INIT_RESOURCE(assets); }
