#pragma once

namespace Pack {

class Build;
class Diagnostics;

// Checks that the fonts of the package can draw every text of the language table: each font that no other font names
// as a fallback starts a chain, and each character of every text, in every language, must be in some font of every
// chain. Spaces turn into no-break spaces when the game reads a text, so that one is needed too. A missing glyph
// would show as an empty box; each is reported once, at the first text that needs it. The texts that templates and
// scenes write into their labels are checked the same way, against the chain of the label's font.
void CheckTextGlyphs(const Build& build, Diagnostics& diagnostics);

} // namespace Pack
