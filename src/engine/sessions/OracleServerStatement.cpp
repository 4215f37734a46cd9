/*
 * Builds a statement on top of the driver's: the base class takes session, translation and text,
 * and `driver_` becomes the driver statement's owner.
 */
#include "OracleServerStatement.h"

namespace engine {

OracleServerStatement::OracleServerStatement(TranslatingSession& session,
                                             std::shared_ptr<const Translation> translation, std::string oracleSql,
                                             std::unique_ptr<data::EngineStatement> driverStatement)
    : TranslatedStatement(session, std::move(translation), std::move(oracleSql)), driver_(std::move(driverStatement)) {}

}  // namespace engine
