// A session file: several steps run in one module lifetime.
//
//   # a comment line
//   document 1200x800@300      # a new target document
//   play Top=20 Left=int:10 Wdth=unit:#Pxl:800
//   play --empty
//   play --action recorded.json --record again.json
//   call "SP Interface" About
//   dialog Top=5              # a run with the dialog, its steps up to "end"
//     type top 20            # (the steps of a dialog script)
//     click ok
//   end
//   open "my photo.jpg"        # an image file as the new target document
//   fill #ffffff               # the target's fill for the changes to come
//   save framed.png            # the target's pixels to a file
//   undo                       # takes back the target's latest history state
//   redo                       # puts back the state undo took back last
//
// Words are separated by blanks; a double-quoted part may hold blanks, and
// \" and \\ inside quotes stand for a quote and a backslash. A word that
// starts with # outside quotes begins a comment to the end of the line; a #
// inside a word ('#Pxl') is part of it.
#pragma once

#include "dialog/ScriptPlayer.h"
#include "editor/DocumentSize.h"
#include "model/Descriptor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::cli {

struct SessionStep {
    enum class Kind { Document, Play, Call, Dialog, Open, Fill, Save, Undo, Redo };
    Kind kind;
    int line;
    host::DocumentSize document;             // Document
    std::optional<host::Descriptor> descriptor;  // Play, Dialog: nullopt hands in no descriptor
    std::string caller;                      // Call
    std::string selector;                    // Call
    std::vector<host::ScriptStep> dialogSteps{};  // Dialog: the steps of its block
    std::string argument{};                  // Open, Save: the file; Fill: the fill
    std::string action{};                    // Play, Dialog: --action FILE, read when the session runs
    std::string record{};                    // Play, Dialog: --record FILE
};

struct SessionParse {
    std::vector<SessionStep> steps;
    std::string error;  // "FILE:LINE: what is wrong"; empty when the whole file is good
    std::vector<std::string> warnings;  // "FILE:LINE: item ...": what `terms` found undeclared
    bool itemsGiven = false;            // some play or dialog step has ITEMs
};

class ItemTerms;

// With `terms`, the ITEMs of play and dialog steps are read and checked
// against the module's terminology, as on the command line.
SessionParse ParseSession(std::string_view text, const std::string& fileName, const ItemTerms* terms = nullptr);

// Splits one line into words; nullopt with `error` set for an unclosed quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& error);

}  // namespace kestrow::cli
