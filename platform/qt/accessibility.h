#pragma once

class QWidget;

namespace platform {

// Makes the dialogs' own controls known to assistive technology as what they are: a virtual
// list as a table, a decorative text as blank space. Once per program is enough; later calls
// do nothing.
void InstallAccessibility();

// Marks a text that only shows the layout (the "=" between two boxes, say), so that a screen
// reader passes over it.
void MarkDecorative(QWidget* widget);

}  // namespace platform
