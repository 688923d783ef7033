// SPDX-License-Identifier: GPL-3.0-or-later
// The commissioning recipe, and the record lines the addresses already given out, and the
// address changes left without their outcome, are read from.

#include "core/bus/commission.h"
#include "core/bus/recipe.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "fuzz_require.h"

#include <QByteArray>

#include <set>

using fuzz::require;

namespace {

bool anyRate(int rate)
{
    return rate == 4800 || rate == 9600 || rate == 14400 || rate == 19200;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
    const bus::RecipeOutcome outcome = bus::parseRecipe(json, anyRate);
    require(outcome.recipe.has_value() == (outcome.kind == bus::RecipeOutcome::Kind::Ok));
    if (outcome.recipe) {
        const bus::Recipe& r = *outcome.recipe;
        require(anyRate(r.baud));
        require((r.address == 0) != (r.nextFreeFrom == 0));
        require(r.address >= 0 && r.address <= 247 && r.nextFreeFrom >= 0 && r.nextFreeFrom <= 247);
        int last = 0;
        for (const bus::RecipeParameter& p : r.parameters) {
            require(params::isRowRegister(p.reg) && p.reg > last);
            require(params::registerValueToWrite(params::rowOfRegister(p.reg), p.text).has_value());
            last = p.reg;
        }
        for (const auto& limits : {r.moisture, r.temperature})
            require(!limits || limits->low <= limits->high);
    }
    const std::set<int> taken = bus::takenAddresses(json);
    for (const int a : taken)
        require(a >= 1 && a <= 247);
    // Every change begun is counted taken, whether or not its outcome follows.
    for (const bus::UnfinishedChange& c : bus::unfinishedChanges(json))
        require(c.target >= 1 && c.target <= 247 && c.oldAddress >= 0 && c.oldAddress <= 247);
    return 0;
}
