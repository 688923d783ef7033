// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/control_binding.h"

#include <QSet>

#include <deque>
#include <string>
#include <type_traits>

using window::Controls;

namespace window::layout {

namespace {

// Controls holds pointers and arrays of pointers only, so each member pointer is one slot of the
// struct and a slot nobody bound is a member the table forgot.
static_assert(std::is_standard_layout_v<Controls>);
static_assert(sizeof(Controls) % sizeof(void*) == 0);
constexpr std::size_t kSlots = sizeof(Controls) / sizeof(void*);

} // namespace

// The deque keeps its strings in place as it grows, so pointers handed out earlier stay valid; a
// vector would move them. Each call adds an entry, even for a name made before.
const char* indexedName(const char* base, int index)
{
    static std::deque<std::string> names;
    names.push_back(std::string(base) + "(" + std::to_string(index) + ")");
    return names.back().c_str();
}

// Stops at the first fault, so `bound` may then be partly filled and is usable only when the
// returned text is empty.
QString bindControls(const std::vector<ControlDef>& table, const std::vector<QObject*>& controls,
                     Controls& bound)
{
    if (controls.size() != table.size())
        return QStringLiteral("%1 controls made for %2 table entries").arg(controls.size()).arg(table.size());
    const char* const start = reinterpret_cast<const char*>(&bound);
    std::vector<const char*> boundBy(kSlots, nullptr);
    QSet<QString> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlDef& def = table[i];
        const QString name = QString::fromUtf8(def.name);
        if (names.contains(name))
            return QStringLiteral("%1 is in the table twice").arg(name);
        names.insert(name);
        // An entry without a store fills no slot, but its name has already been checked for
        // duplicates.
        if (!def.binding.store)
            continue;
        // The store returns the address of the member it filled, or null when the control has
        // another class or the index is outside the array.
        const void* member = def.binding.store(bound, controls[i], def.binding.index);
        if (!member)
            return QStringLiteral("%1 does not fit its member of Controls").arg(name);
        // The byte distance from the start of the struct gives the slot: with 8-byte pointers, a
        // member 24 bytes in is slot 3. Array elements get a slot each.
        const auto slot = static_cast<std::size_t>(static_cast<const char*>(member) - start) / sizeof(void*);
        if (boundBy[slot])
            return QStringLiteral("%1 and %2 are bound to the same member")
                .arg(QString::fromUtf8(boundBy[slot]), name);
        boundBy[slot] = def.name;
    }
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (boundBy[slot])
            continue;
        if (slot == 0)
            return QStringLiteral("the first member of Controls is bound by no control");
        // The scan runs upwards and stops at the first gap, so the slot before it is bound and has
        // a name to report.
        return QStringLiteral("the member of Controls after %1 is bound by no control")
            .arg(QString::fromUtf8(boundBy[slot - 1]));
    }
    return {};
}

} // namespace window::layout
