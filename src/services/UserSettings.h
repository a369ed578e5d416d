#pragma once
#include <QString>

// The program's settings: one file, written only when the learner chooses
// something in Options, never otherwise.
namespace lq {

// $XDG_CONFIG_HOME/lexiquant/lexiquant.conf (~/.config/... when unset).
QString SettingsPath();

// The text kept under `key` ("banks/folder"), or empty: no file, or one that
// is not an ordinary file of ours (a folder, a device, a FIFO, too large,
// not text). `fault`, when given, then says why in words.
QString ReadSetting(const QString& key, QString* fault = nullptr);

// Keeps `value` under `key`, the file's other settings as they were. A file
// that is not one of ours is left as it is, and the value is not kept: false,
// and `fault` says why.
bool WriteSetting(const QString& key, const QString& value, QString* fault);

} // namespace lq
