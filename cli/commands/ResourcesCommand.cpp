// kestrow resources: what the module declares, read from the module file the
// way the editor reads it: the property list, the event and enumerations of
// the terminology it names, the dialogs with every item, and the icons.
#include "Commands.h"
#include "ReportText.h"
#include "RunSupport.h"

#include "resources/DialogControlKind.h"
#include "resources/DialogResource.h"
#include "resources/EventTerminology.h"
#include "resources/IconResource.h"
#include "resources/ModuleFile.h"
#include "resources/ModuleResources.h"
#include "resources/PropertyList.h"
#include "resources/ResourceError.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>

namespace kestrow::cli {
namespace {

namespace res = kestrow::resources;
using nlohmann::json;

// Settings filled in by the command-line options. An empty module means RunResources falls back to
// DefaultModulePath(). When json is set, the declarations are dumped as JSON instead of printed as
// text.
struct ResourcesArguments {
    std::string module;
    bool json = false;
};

// Prints 0x and then uppercase hex, zero-padded to `digits`. For example, Hex(0x1A, 4) gives
// "0x001A" and Hex(0x1A) gives "0x0000001A". The 11-byte buffer holds the prefix, eight digits and
// the terminator, which is the widest a uint32_t needs at the default width.
std::string Hex(uint32_t value, int digits = 8)
{
    char text[11];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Looks the resource up in US English only. When it is absent, this throws a ResourceError naming
// `what` and both ids, instead of returning an empty buffer. RunResources then reports that error
// as "cannot read module".
std::vector<uint8_t> Require(const res::ModuleResources& module, const res::ResourceId& type,
                             const res::ResourceId& name, const std::string& what)
{
    auto bytes = module.Find(type, name, res::kLanguageEnglishUS);
    if (!bytes) throw res::ResourceError("the module has no " + what + " (" + type.Describe() + " " + name.Describe() + ")");
    return *bytes;
}

// Writes only the properties the module declares, so an undeclared one is a missing key rather
// than a null. PrintDeclarations relies on this when it tests contains(). The version keeps the
// major part in its high 16 bits and the minor part in its low 16 bits, so 0x00020003 becomes
// "2.3".
json PluginJson(const res::PluginProperties& p)
{
    json out = json::object();
    if (p.kind) out["kind"] = res::FourCodeText(*p.kind);
    if (p.menuText) out["menuText"] = *p.menuText;
    if (p.category) out["category"] = *p.category;
    if (p.version) out["version"] = std::to_string(*p.version >> 16) + "." + std::to_string(*p.version & 0xFFFF);
    if (p.entryPoint) out["entryPoint"] = *p.entryPoint;
    if (p.enableCondition) out["enableCondition"] = *p.enableCondition;
    if (p.terminology)
        out["terminology"] = {{"resource", p.terminology->resourceId},
                              {"class", res::FourCodeText(p.terminology->classCode)},
                              {"event", res::FourCodeText(p.terminology->eventCode)},
                              {"scope", p.terminology->scope}};
    return out;
}

// Gives the raw flags as four hex digits, plus one boolean per known bit. FlagWords reads those
// booleans back for the text report.
json FlagsJson(uint16_t flags)
{
    return {{"value", Hex(flags, 4)},
            {"optional", (flags & res::kTermOptional) != 0},
            {"enumerated", (flags & res::kTermEnumerated) != 0},
            {"changesState", (flags & res::kTermChangesState) != 0}};
}

// The event the property list names, and the enumerations of its suite.
json TerminologyJson(const res::ModuleResources& module, const res::TerminologyReference& ref)
{
    // Nothing is caught here, so a terminology that cannot be read ends the whole command through
    // RunResources.
    const res::EventTerminology t = res::ReadEventTerminology(module, ref);
    const res::TermEvent& e = t.event;
    json parameters = json::array();
    for (const res::TermParameter& p : e.parameters)
        parameters.push_back({{"name", p.name}, {"key", res::FourCodeText(p.key)},
                              {"type", res::FourCodeText(p.type)}, {"flags", FlagsJson(p.flags)}});
    json enumerations = json::array();
    for (const res::TermEnumeration& en : t.enumerations) {
        json values = json::array();
        for (const res::TermEnumValue& v : en.values)
            values.push_back({{"name", v.name}, {"code", res::FourCodeText(v.code)}});
        enumerations.push_back({{"code", res::FourCodeText(en.code)}, {"values", values}});
    }
    // Lists parameters and enumeration values in the order the reader returns them. The direct
    // parameter is kept apart from the named parameters.
    return {{"suite", t.suite},
            {"event", {{"name", e.name}, {"class", res::FourCodeText(e.eventClass)},
                       {"code", res::FourCodeText(e.eventCode)}, {"reply", res::FourCodeText(e.replyType)},
                       {"directParameter", {{"type", res::FourCodeText(e.directType)},
                                            {"flags", FlagsJson(e.directFlags)}}},
                       {"parameters", parameters}}},
            {"enumerations", enumerations}};
}

// The label "dialog N" passed to the parser is what its errors are named after, which is why
// RunResources prefixes them with the module path. Each item's kind comes from KindOf, and its
// text comes from TextOrNumber. A font is added only when the resource has one.
json DialogJson(const res::ModuleResources& module, uint16_t id)
{
    const res::DialogResource d = res::ParseDialogResource(
        Require(module, res::ResourceId(res::types::kDialog), id, "dialog"), "dialog " + std::to_string(id));
    json items = json::array();
    for (const res::DialogResourceItem& item : d.items)
        items.push_back({{"kind", res::ControlKindName(res::KindOf(item))}, {"number", item.id},
                         {"text", item.TextOrNumber()}, {"x", item.x}, {"y", item.y}, {"width", item.width},
                         {"height", item.height}, {"style", Hex(item.style)}, {"tabStop", item.TabStop()}});
    json out = {{"id", id}, {"caption", d.caption}, {"x", d.x}, {"y", d.y}, {"width", d.width},
                {"height", d.height}, {"style", Hex(d.style)}, {"items", items}};
    if (d.hasFont) out["font"] = {{"typeface", d.font.typeface}, {"pointSize", d.font.pointSize}};
    return out;
}

// A group icon missing in language 1033 throws, so one such icon fails the whole report. The
// colour count is the palette size when it is set, otherwise 2 to the power of the bit count,
// capped at 24 bits. For example, 4 bits with no palette gives 16, and 32 bits gives 16777216.
json IconJson(const res::ModuleResources& module, uint16_t id)
{
    const std::optional<res::Icon> icon = res::LoadModuleIcon(module, id, res::kLanguageEnglishUS);
    if (!icon) throw res::ResourceError("icon " + std::to_string(id) + " is not in language 1033");
    json images = json::array();
    for (const res::IconImage& image : icon->images) {
        const long colours = image.paletteSize != 0 ? image.paletteSize : (1L << std::min(image.bitCount, 24));
        images.push_back({{"width", image.width}, {"height", image.height}, {"bitsPerPixel", image.bitCount},
                          {"colours", colours}});
    }
    return {{"id", id}, {"images", images}};
}

// Keeps only the resources named by number. Those named by string are skipped, and the order is
// the one Names() returns.
std::vector<uint16_t> NumberedNames(const res::ModuleResources& module, const res::ResourceId& type)
{
    std::vector<uint16_t> numbers;
    for (const res::ResourceId& name : module.Names(type))
        if (name.IsNumber()) numbers.push_back(name.Number());
    return numbers;
}

// Builds the single JSON that feeds both the --json dump and the text report. The terminology
// section appears only when the property list names one. Dialogs and icons are listed by their
// numbered names. Errors from any reader are left to RunResources.
json Declarations(const std::string& path)
{
    const std::unique_ptr<res::ModuleResources> module = res::OpenModuleResources(path);
    const res::PluginProperties plugin = res::ReadPluginProperties(*module);
    json out = {{"module", path}, {"plugin", PluginJson(plugin)}};
    if (plugin.terminology) out["terminology"] = TerminologyJson(*module, *plugin.terminology);
    out["dialogs"] = json::array();
    for (uint16_t id : NumberedNames(*module, res::ResourceId(res::types::kDialog)))
        out["dialogs"].push_back(DialogJson(*module, id));
    out["icons"] = json::array();
    for (uint16_t id : NumberedNames(*module, res::ResourceId(res::types::kGroupIcon)))
        out["icons"].push_back(IconJson(*module, id));
    return out;
}

// Always starts with "optional" or "required" and then appends the other set flags. For example,
// enumerated without optional gives "required, enumerated".
std::string FlagWords(const json& flags)
{
    std::string words = flags["optional"].get<bool>() ? "optional" : "required";
    if (flags["enumerated"].get<bool>()) words += ", enumerated";
    if (flags["changesState"].get<bool>()) words += ", changes state";
    return words;
}

// Renders the JSON that Declarations builds and expects its keys as they are written there.
// Plug-in fields appear in a fixed order, each label padded to 17 columns, and absent fields are
// skipped.
void PrintDeclarations(const json& d, std::ostream& out)
{
    PrintModuleLine(d["module"].get<std::string>(), out);
    out << "\nPlug-in\n";
    const std::pair<const char*, const char*> fields[] = {{"kind", "kind"},         {"menuText", "menu text"},
                                                          {"category", "category"}, {"version", "version"},
                                                          {"entryPoint", "entry point"},
                                                          {"enableCondition", "enabled when"}};
    // Every value is read as a string; this works for the version because PluginJson has already
    // turned it into text.
    for (const auto& [key, label] : fields)
        if (d["plugin"].contains(key))
            out << "  " << std::left << std::setw(17) << label << d["plugin"][key].get<std::string>() << "\n";
    // The terminology key is added only when the plug-in has a terminology reference, so the
    // lookup of d["plugin"]["terminology"] below finds it.
    if (d.contains("terminology")) {
        const json& ref = d["plugin"]["terminology"];
        const json& event = d["terminology"]["event"];
        // The resource id is streamed as a JSON value, so a number prints bare, without quotes.
        out << "  terminology      resource " << ref["resource"] << ", event '" << ref["class"].get<std::string>()
            << "' '" << ref["event"].get<std::string>() << "', scope " << Quoted(ref["scope"]) << "\n\n";
        out << "Event " << Quoted(event["name"]) << " on '" << event["directParameter"]["type"].get<std::string>()
            << "' (" << FlagWords(event["directParameter"]["flags"]) << "), reply '"
            << event["reply"].get<std::string>() << "'\n";
        for (const json& p : event["parameters"])
            out << "  " << std::left << std::setw(12) << p["name"].get<std::string>() << "'" << p["key"].get<std::string>()
                << "' '" << p["type"].get<std::string>() << "'  " << FlagWords(p["flags"]) << "\n";
        for (const json& e : d["terminology"]["enumerations"]) {
            out << "Enumeration '" << e["code"].get<std::string>() << "'\n";
            for (const json& v : e["values"])
                out << "  " << std::left << std::setw(12) << v["name"].get<std::string>() << "'"
                    << v["code"].get<std::string>() << "'\n";
        }
    }
    for (const json& dialog : d["dialogs"]) {
        // The id, width and height print as bare JSON numbers. The style is taken with get so that
        // it prints without quotes.
        out << "\nDialog " << dialog["id"] << " " << Quoted(dialog["caption"]) << ", " << dialog["width"] << " x "
            << dialog["height"] << ", style " << dialog["style"].get<std::string>();
        if (dialog.contains("font"))
            out << ", " << dialog["font"]["typeface"].get<std::string>() << " " << dialog["font"]["pointSize"];
        out << "\n";
        for (const json& item : dialog["items"]) {
            // Place and size are built as whole strings first so each one pads as a single column.
            // For example, x 7 and y 14 becomes "7,14", padded to 9 characters.
            const std::string place = std::to_string(item["x"].get<int>()) + "," + std::to_string(item["y"].get<int>());
            const std::string size = std::to_string(item["width"].get<int>()) + "x" + std::to_string(item["height"].get<int>());
            out << "  " << std::left << std::setw(20) << item["kind"].get<std::string>() << std::setw(7)
                << item["number"].get<int>() << std::setw(9) << place << std::setw(8) << size
                << item["style"].get<std::string>() << (item["tabStop"].get<bool>() ? "  tab " : "      ")
                << Quoted(item["text"]) << "\n";
        }
    }
    out << "\nIcons\n";
    for (const json& icon : d["icons"]) {
        // Each icon goes on one line: its id, followed by every image as "WxH N colours".
        out << "  " << icon["id"];
        for (const json& image : icon["images"])
            out << "  " << image["width"] << "x" << image["height"] << " " << image["colours"] << " colours";
        out << "\n";
    }
}

// The path is resolved before reading, so errors name the resolved path. Both error kinds become
// usage errors that start with "cannot read module".
int RunResources(const ResourcesArguments& arguments)
{
    const std::string path = res::ResolveModulePath(arguments.module.empty() ? DefaultModulePath() : arguments.module);
    json declarations;
    try {
        declarations = Declarations(path);
    } catch (const res::ModuleFileError& refused) {
        throw UsageError("cannot read module " + std::string(refused.what()));
    } catch (const res::ResourceError& malformed) {
        // The readers name what they read; a resource of the module file is named after it.
        const std::string what = malformed.what();
        // A message that already starts with the path is kept as it is. Any other message gets the
        // path in front, so "dialog 101: …" becomes "PATH: dialog 101: …".
        throw UsageError("cannot read module " + (what.rfind(path, 0) == 0 ? what : path + ": " + what));
    }
    // JSON is indented by two spaces; otherwise the text report goes to standard output.
    if (arguments.json) std::cout << declarations.dump(2) << "\n";
    else PrintDeclarations(declarations, std::cout);
    return 0;
}

}  // namespace

// The arguments live in a shared_ptr because both the option bindings and the callback outlive
// this function. exitStatus is held by reference and must outlive the parse.
void AddResourcesCommand(CLI::App& command, int& exitStatus)
{
    auto arguments = std::make_shared<ResourcesArguments>();
    command.add_flag("--json", arguments->json, "Print the declarations as JSON");
    AddModuleOption(command, arguments->module, "read");
    command.callback([arguments, &exitStatus] { exitStatus = RunResources(*arguments); });
}

}  // namespace kestrow::cli
