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
        // The routines the statements call on a table's columns, called so here
        // too (on no row): an engine that runs a call on constants itself (the
        // PostgreSQL target) then asks the database's own routine.
        {"KORAX.PERMISSAO_EMPRESA",
         "SELECT KORAX.PERMISSAO_EMPRESA(CODIGO_EMPRESA) FROM KORAX_FIS.EMPRESA WHERE 1 = 0"},
        {"KORAX.SO_NUMERO", "SELECT KORAX.SO_NUMERO(CGC) FROM KORAX_FIS.EMPRESA WHERE 1 = 0"},
        {"KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO",
         "SELECT KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_MOVIMENTO) "
         "FROM KORAX_MAT.MOVIMENTO_ESTOQUE WHERE 1 = 0"},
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
