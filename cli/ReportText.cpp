/*
 * Writes a run report as indented lines for people. A heading gives the caller, selector and
 * result, then come the dialogs, events, document, history, recorded descriptor and problems, in
 * that order. Items are shown through FormatItem, so each reads as a typed ITEM would.
 */
#include "ReportText.h"

#include "ItemParser.h"
#include "model/FourCodeText.h"
#include "model/StatusCodes.h"

namespace kestrow::cli {

namespace {

std::string ItemsText(const std::vector<host::Item>& items)
{
    // An empty list prints as "(no items)", so the indented line under an event is never blank.
    if (items.empty()) return "(no items)";
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : " ") + FormatItem(item);
    return text;
}

}  // namespace

void PrintModuleLine(const std::string& path, std::ostream& out)
{
    out << "module " << path << "\n";
}

void PrintReport(const host::RunReport& report, std::ostream& out)
{
    out << report.caller << " / " << report.selector;
    // The play option is shown only when parameters were passed to the plug-in.
    if (report.parametersPassed) out << " (play option " << report.playOption << ")";
    out << ": result " << report.result << (report.result == kPlugStatusCancelled ? " (cancelled)" : "") << "\n";
    for (const auto& dialog : report.dialogs) {
        out << "  dialog \"" << dialog.name << "\" " << dialog.resourceId << " ended with " << dialog.result
            << (dialog.built ? "" : " (no dialog resource: no items)") << "\n";
    }
    for (const auto& event : report.events) {
        out << "  event " << host::FourCodeText(event.event);
        if (event.status != 0) out << " refused, " << host::status::StatusText(event.status) << ": " << event.reason;
        out << "\n    " << ItemsText(event.items) << "\n";
    }
    if (report.events.empty()) out << "  no events played\n";
    if (report.document) {
        out << "  document " << report.document->width << " x " << report.document->height << " pixels at "
            << FormatNumber(report.document->resolution) << " ppi\n";
    } else {
        out << "  no document open\n";
    }
    for (const auto& name : report.history) out << "  history state \"" << name << "\"\n";
    if (report.recorded) {
        out << "  recorded " << ItemsText(report.recorded->Items()) << " (record option " << report.recordOption << ")\n";
    } else if (report.parametersPassed) {
        out << "  nothing recorded\n";
    }
    for (const auto& problem : report.Problems()) out << "  problem: " << problem << "\n";
}

}  // namespace kestrow::cli
