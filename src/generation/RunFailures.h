#pragma once

#include <exception>
#include <string>

#include "Connection.h"
#include "DataError.h"
#include "GenerationError.h"
#include "LockWait.h"

namespace generation {

// A failure as the run's line and history row say it: the reason without the
// statement's text, on one line.
std::string MotivoDaFalha(const std::exception_ptr& failure);

// The failure of a step that needed the database's write lock that another
// process held past the module's wait.
GenerationError DatabaseBusy(const data::Connection& connection, const data::EngineError& error);

// Runs a step that needs the database's write lock; a lock that another
// process holds past the module's wait is said as such.
template <typename Step>
void NoBancoLivre(const data::Connection& connection, Step step) {
    try {
        step();
    } catch (const data::EngineError& error) {
        if (error.Code() != data::kResourceBusy) throw;
        throw DatabaseBusy(connection, error);
    }
}

}  // namespace generation
