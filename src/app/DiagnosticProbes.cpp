#include "DiagnosticProbes.h"

namespace app {

const std::vector<RoutineProbe>& RoutineProbes() {
    static const std::vector<RoutineProbe> probes = {
        // The session set-up after each logon.
        {"KORAX.SET_NLS_PARAMETERS", "BEGIN KORAX.SET_NLS_PARAMETERS; END;", true},
        {"KORAX.PKG_KORAX.SET_EMPRESA", "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(0); END;", true},
        {"KORAX.PKG_KORAX.GET_EMPRESA", "SELECT KORAX.PKG_KORAX.GET_EMPRESA FROM DUAL"},
        // The screens' prohibitions of the user.
        {"KORAX.PKG_KORAX.GET_NO_INSERT", "SELECT KORAX.PKG_KORAX.GET_NO_INSERT FROM DUAL"},
        {"KORAX.PKG_KORAX.GET_NO_UPDATE", "SELECT KORAX.PKG_KORAX.GET_NO_UPDATE FROM DUAL"},
        {"KORAX.PKG_KORAX.GET_NO_DELETE", "SELECT KORAX.PKG_KORAX.GET_NO_DELETE FROM DUAL"},
        // The companies the user may choose, and the statements' own calls.
        {"KORAX.PERMISSAO_EMPRESA", "SELECT KORAX.PERMISSAO_EMPRESA(0) FROM DUAL"},
        {"KORAX.SO_NUMERO", "SELECT KORAX.SO_NUMERO('A1') FROM DUAL"},
        {"KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO",
         "SELECT KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(0, 0, SYSDATE) FROM DUAL"},
    };
    return probes;
}

const std::vector<ModuleWrite>& ModuleWrites() {
    static const std::vector<ModuleWrite> writes = {
        {"integracao_neogrid", {"INSERT", "UPDATE", "DELETE"}},
        {"produto_neogrid", {"INSERT", "UPDATE", "DELETE"}},
        {"integracao_neogrid_filiais", {"INSERT", "UPDATE", "DELETE"}},
        {"historico_neogrid", {"INSERT", "DELETE"}},
    };
    return writes;
}

}  // namespace app
