#pragma once

#include <optional>

#include "phrases/text_encoding.h"

// What the main dialog tells and asks about the encoding it reads the phrase file's bytes in.
// A reading chosen by the user lasts until the program ends: the next start decides afresh
// from the bytes.

// Once after the start-up Load, when the bytes left the encoding open: which encoding the list
// shows them in, and how to read them in another.
void TellAmbiguousReading(TextEncoding shown);

// Asks which encoding to read the file's bytes in, `shown` being the one the list shows them
// in; nullopt when the user cancelled. While `typedSinceStart`, no other reading is offered:
// what was typed is in the bytes of `shown`, and the user is told so.
std::optional<TextEncoding> AskForReading(TextEncoding shown, bool typedSinceStart);
