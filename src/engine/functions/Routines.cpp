/*
 * Stores routines under their trimmed, upper-cased dotted name and finds them again by exact key,
 * so a caller of Find has to upper-case the name first.
 */
#include "Routines.h"

#include "DataError.h"
#include "TextUtil.h"

namespace engine {

void RoutineRegistry::Add(const std::string& name, Routine routine) {
    const std::string key = data::UpperAscii(std::string(data::Trim(name)));
    if (key.empty() || key.find('.') == std::string::npos)
        throw data::DataError("Nome de rotina inválido (esperado ESQUEMA.ROTINA ou ESQUEMA.PACOTE.ROTINA): '" + name +
                              "'");
    if (!routine) throw data::DataError("Rotina sem implementação: '" + name + "'");
    // A second Add under the same key replaces the earlier routine.
    routines_[key] = std::move(routine);
}

const Routine* RoutineRegistry::Find(const std::string& upperName) const {
    const auto it = routines_.find(upperName);
    return it == routines_.end() ? nullptr : &it->second;
}

}  // namespace engine
