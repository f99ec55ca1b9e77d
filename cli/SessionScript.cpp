/*
 * Parses a session file line by line into SessionSteps. SplitWords cuts a line into words,
 * honouring double quotes and trailing comments, and ReadStep turns those words into one step.
 * ParseSession tracks an open dialog block and hands each line inside it to ReadDialogStep until
 * "end". Any error empties the result and leaves one message that starts with the file name and
 * line.
 */
#include "SessionScript.h"

#include "DialogScript.h"
#include "Escaping.h"
#include "ItemParser.h"

namespace kestrow::cli {

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& error)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a backslash escapes only a quote or another backslash. Before any
            // other character it stays, so "a\nb" keeps its backslash.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) word.push_back(line[++i]);
            else if (c == '"') quoted = false;
            else word.push_back(c);
        } else if (c == '#' && !inWord) {
            break;
        } else if (c == '"') {
            // A quote may open in mid-word and continue that word, so key="a b" is the one word
            // key=a b. Setting inWord makes "" an empty word rather than nothing.
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted) {
        error = "unclosed double quote";
        return std::nullopt;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

namespace {

// Reads one step from its words; an error text when they are not one.
std::string ReadStep(const std::vector<std::string>& words, const ItemTerms* terms, SessionStep& step,
                     std::vector<std::string>& warnings)
{
    // The words are never empty here, because ParseSession skips lines that split to no words.
    const std::string& command = words[0];
    if (command == "document") {
        if (words.size() != 2) return "document takes one WIDTHxHEIGHT[@PPI]";
        host::DocumentSizeParse parsed = host::ParseDocumentSize(words[1]);
        if (!parsed.size) return parsed.error;
        step.kind = SessionStep::Kind::Document;
        step.document = *parsed.size;
        return "";
    }
    if (command == "play" || command == "dialog") {
        std::vector<std::string> items(words.begin() + 1, words.end());
        bool empty = false;
        bool action = false;
        // Options come before the ITEMs, in any order.
        while (!items.empty() && (items[0] == "--empty" || items[0] == "--action" || items[0] == "--record")) {
            const std::string option = items[0];
            items.erase(items.begin());
            if (option == "--empty") {
                empty = true;
                continue;
            }
            // The file name must be a non-empty word not starting with "--", so "--record --empty"
            // is an error rather than a file named --empty.
            if (items.empty() || items[0].empty() || items[0].rfind("--", 0) == 0) return option + " needs a file name";
            (option == "--action" ? step.action : step.record) = items[0];
            action = action || option == "--action";
            items.erase(items.begin());
        }
        if (action && !items.empty()) return "ITEMs and --action together: the descriptor comes from one or the other";
        if (action && empty) return "--empty and --action together: give one";
        DescriptorParse parsed = BuildDescriptor(items, empty, terms);
        if (!parsed.error.empty()) return parsed.error;
        warnings = std::move(parsed.warnings);
        step.kind = command == "play" ? SessionStep::Kind::Play : SessionStep::Kind::Dialog;
        step.descriptor = std::move(parsed.descriptor);
        return "";
    }
    if (command == "call") {
        if (words.size() != 3) return "call takes a CALLER and a SELECTOR";
        step.kind = SessionStep::Kind::Call;
        step.caller = words[1];
        step.selector = words[2];
        return "";
    }
    // Open, fill and save share one shape: exactly one argument, kept as text in step.argument.
    for (auto [name, kind] : {std::pair{"open", SessionStep::Kind::Open}, std::pair{"fill", SessionStep::Kind::Fill},
                              std::pair{"save", SessionStep::Kind::Save}}) {
        if (command != name) continue;
        if (words.size() != 2) return command + (kind == SessionStep::Kind::Fill ? " takes one FILL" : " takes one FILE");
        step.kind = kind;
        step.argument = words[1];
        return "";
    }
    for (auto [name, kind] : {std::pair{"undo", SessionStep::Kind::Undo}, std::pair{"redo", SessionStep::Kind::Redo}}) {
        if (command != name) continue;
        if (words.size() != 1) return command + " takes nothing after it";
        step.kind = kind;
        return "";
    }
    // "end" reaches here only outside a dialog block, because inside one ParseSession consumes it.
    if (command == "end") return "end without a dialog block";
    return "unknown step " + Echo(command) + " (expected document, play, dialog, call, open, fill, save, undo or redo)";
}

}  // namespace

SessionParse ParseSession(std::string_view text, const std::string& fileName, const ItemTerms* terms)
{
    SessionParse parse;
    int lineNumber = 0;
    // The position of the dialog step whose block of steps is still open.
    const size_t kNoBlock = static_cast<size_t>(-1);
    size_t block = kNoBlock;
    // Steps and warnings gathered so far are cleared, so a failed parse carries only its error.
    auto fail = [&](int line, const std::string& error) {
        parse.steps.clear();
        parse.warnings.clear();
        parse.error = fileName + ":" + std::to_string(line) + ": " + error;
        return parse;
    };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Lines end at '\n', and the last line needs none. A '\r' left at the end of a line counts
        // as blank in the checks below.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;

        const size_t first = line.find_first_not_of(" \t\r");
        // Blank lines and comment lines are skipped before splitting, inside a dialog block as
        // well.
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::string error;
        const auto words = SplitWords(line, error);
        if (words && words->empty()) continue;
        if (words && block != kNoBlock) {
            // Only a line made of the single word "end" closes the block. "end" followed by more
            // words goes to ReadDialogStep.
            if (words->size() == 1 && (*words)[0] == "end") {
                block = kNoBlock;
                continue;
            }
            host::ScriptStep dialogStep;
            dialogStep.line = lineNumber;
            error = ReadDialogStep(*words, dialogStep);
            if (!error.empty()) return fail(lineNumber, error);
            // The block is kept as an index rather than a pointer because pushing onto steps may
            // reallocate.
            parse.steps[block].dialogSteps.push_back(std::move(dialogStep));
            continue;
        }
        // The kind starts as Play, and every path through ReadStep that succeeds sets the step's
        // own kind.
        SessionStep step{SessionStep::Kind::Play, lineNumber, {}, std::nullopt, {}, {}};
        std::vector<std::string> warnings;
        // When SplitWords failed, ReadStep is skipped and the split's error is the one reported.
        if (words) error = ReadStep(*words, terms, step, warnings);
        if (!error.empty()) return fail(lineNumber, error);
        for (const std::string& warning : warnings)
            parse.warnings.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + warning);
        // itemsGiven becomes true once any step's descriptor holds at least one item.
        if (step.descriptor && step.descriptor->Count() > 0) parse.itemsGiven = true;
        parse.steps.push_back(std::move(step));
        // A dialog step opens a block: the lines that follow, up to "end", become its dialog
        // steps.
        if (parse.steps.back().kind == SessionStep::Kind::Dialog) block = parse.steps.size() - 1;
    }
    // A block left open is reported at the line of the dialog step that opened it.
    if (block != kNoBlock) return fail(parse.steps[block].line, "the dialog block has no end");
    return parse;
}

}  // namespace kestrow::cli
