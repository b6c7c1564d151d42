#pragma once

#include <QStringList>

namespace platform {

// The families to ask for when a template names `family`: the family itself, then free
// fonts that stand in for it where it is not installed. Fontconfig finds a stand-in for the
// common Latin families (Liberation Sans for Arial) but offers none for the Chinese ones.
QStringList FontFamiliesFor(const char* family);

}  // namespace platform
