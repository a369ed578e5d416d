#pragma once

// Registers the compiled-in pictures; a static library's resources are not
// linked in unless something calls for them.
void InitAssets();
