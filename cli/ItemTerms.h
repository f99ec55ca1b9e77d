// ITEMs read against the module's own scripting terminology, the way a
// scripting host reads it: the event's parameters by key or by name, their
// declared types, and the enumerations their values come from. Pure: no
// input/output, no state beyond the terminology.
#pragma once

#include "ItemParser.h"

#include "resources/EventTerminology.h"

#include <string>
#include <string_view>

namespace kestrow::cli {

class ItemTerms {
public:
    explicit ItemTerms(resources::EventTerminology terminology);

    // Reads one ITEM. Its key is a declared code as typed ('Btom', 'Top'),
    // else a parameter's name without regard to case, with or without the
    // blanks, hyphens and underscores of a name of several words ("bottom",
    // "BOTTOM"); else any other code ParseItem takes. Its value is any form
    // ParseItem takes, or under an enumerated key one of that enumeration's
    // codes or names ("AdCH", "center", "Center"). A number under a key
    // named (not coded) that the terminology declares an integer is an
    // integer when it is whole and fits, a double otherwise.
    //
    // What the terminology does not declare is still handed in, with one
    // warning naming the nearest declared key or value: a key it lacks, an
    // enumeration type or value outside the key's enumeration, an item type
    // other than the declared one (a double under an integer key excepted:
    // the plug-in itself writes doubles there). What cannot be an item at
    // all is an error that names the nearest key or value where it can.
    ItemParse Read(std::string_view text) const;

    // Checks an item already made (read from a recording, say) the way Read
    // checks a typed one: what the terminology does not declare (a key it
    // lacks, an enumeration type or value outside the key's enumeration, an
    // item type other than the declared one) is said in the words of Read's
    // warnings, without the item; empty when it declares the item so.
    std::string Check(const host::Item& item) const;

    const resources::EventTerminology& Terminology() const { return terminology_; }

private:
    ItemParse ReadUnder(const resources::TermParameter& key, bool named, std::string_view value,
                        std::string_view text) const;
    std::string CheckType(const resources::TermParameter& key, const host::Item& item) const;
    std::string NearestKey(std::string_view typed) const;

    resources::EventTerminology terminology_;
};

}  // namespace kestrow::cli
