#pragma once

// What the player is told when the save is turned off for the rest of a run.
namespace Brell::SaveNotice {

// A box that says that the game's files are damaged and what they play from now on will not be saved, in their
// language (in English when the language table lacks the texts, as a damaged package may). Once a run; shown once the
// yard is on screen.
void TellProgressIsNotSaved();

} // namespace Brell::SaveNotice
