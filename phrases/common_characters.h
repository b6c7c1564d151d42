#pragma once

// Whether the character is among those that most Chinese text is written with, simplified or
// traditional, punctuation included. Text decoded in the wrong encoding still gives Chinese
// characters, but rare ones; this is what tells the two apart.
bool IsCommonCharacter(char32_t character);
