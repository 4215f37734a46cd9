// The routine registry: PL/SQL calls, package functions with and without
// parentheses, session state, SET ROLE; and sequences.
#include <gtest/gtest.h>

#include "DataError.h"
#include "EngineTestSupport.h"
#include "SchemaNaming.h"

namespace enginetest {

namespace {

void AddKoraxRoutines(engine::RoutineRegistry& registry) {
    registry.Add("KORAX.PKG_KORAX.SET_EMPRESA", [](engine::RoutineContext& call, const std::vector<data::Value>& args) {
        if (args.size() != 1) throw data::EngineError("ORA-06553: PLS-306: wrong number or types of arguments", 6553);
        call.state.company = args[0].AsNumber();
        return data::Value();
    });
    registry.Add("korax.pkg_korax.Get_Empresa", [](engine::RoutineContext& call, const std::vector<data::Value>&) {
        return data::Value::Number(call.state.company);
    });
    registry.Add("KORAX.SO_NUMERO", [](engine::RoutineContext&, const std::vector<data::Value>& args) {
        std::string digits;
        for (char c : args.at(0).AsText())
            if (c >= '0' && c <= '9') digits += c;
        return data::Value::Text(digits);
    });
    registry.Add("KORAX.USUARIO", [](engine::RoutineContext& call, const std::vector<data::Value>&) {
        return data::Value::Text(call.state.user);
    });
    registry.Add("KORAX.FALHA", [](engine::RoutineContext&, const std::vector<data::Value>&) -> data::Value {
        throw data::EngineError("ORA-20001: empresa não permitida", 20001);
    });
    registry.SetRoleChecker(
        [](engine::SessionState&, data::EngineSession&, const std::string& role, const std::string& secret) {
            if (role != "KORAX_USER") return engine::RoleCheck::UnknownRole;
            return secret == "S3GRED0" ? engine::RoleCheck::Granted : engine::RoleCheck::WrongPassword;
        });
}

}  // namespace

using Routines = OnTargets;

TEST_P(Routines, CallsAndSessionState) {
    EngineFixture f(GetParam());
    AddKoraxRoutines(f.Registry());
    f.Reopen();
    ExpectCases(
        f, {
               // a procedure call block sets the working company
               {"BEGIN KORAX.PKG_KORAX.SET_EMPRESA(3); END;", ""},
               // the package function without parentheses reads it back
               {"select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual", "3"},
               // and with parentheses
               {"select korax.pkg_korax.get_empresa() from dual", "3"},
               // a function over a column value
               {"select korax.so_numero('12.345.678/0001-90') from dual", "12345678000190"},
               // the session's user from the connection parameters
               {"select korax.usuario from dual", "korax$admin"},
               // a routine's refusal keeps its ORA code and text
               {"select korax.falha() from dual", "ERROR:ORA-20001: empresa não permitida"},
               // an unknown procedure in a block
               {"BEGIN KORAX.SET_NLS_PARAMETERS; END;",
                "ERROR:ORA-06550: line 1, column 7: PLS-00201: identifier 'KORAX.SET_NLS_PARAMETERS' must be declared"},
               // a block of more than one call
               {"BEGIN KORAX.PKG_KORAX.SET_EMPRESA(1); KORAX.PKG_KORAX.SET_EMPRESA(2); END;", "ERROR:ORA-03001"},
           });
    // a bound parameter reaches the procedure
    EXPECT_EQ(f.Run("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;", {{"empresa", data::Value::Number(7)}}), "");
    EXPECT_EQ(f.Run("select KORAX.PKG_KORAX.Get_Empresa from dual"), "7");
}

TEST_P(Routines, SetRole) {
    EngineFixture f(GetParam());
    AddKoraxRoutines(f.Registry());
    f.Reopen();
    ExpectCases(f, {
                       // the right secret enables the role
                       {"SET ROLE KORAX_USER IDENTIFIED BY S3GRED0", ""},
                       // a wrong secret is refused
                       {"SET ROLE KORAX_USER IDENTIFIED BY errado", "ERROR:ORA-01979"},
                       // an unknown role is refused
                       {"SET ROLE OUTRO IDENTIFIED BY S3GRED0", "ERROR:ORA-01924"},
                   });
}

TEST_P(Routines, SetRoleKeepsNoPasswordAfterTheCall) {
    EngineFixture f(GetParam());
    AddKoraxRoutines(f.Registry());
    f.Reopen();
    auto statement = f.Session().Prepare("SET ROLE KORAX_USER IDENTIFIED BY S3GRED0");
    EXPECT_FALSE(statement->Step());
    // run again, the statement has no password left to give
    statement->Reset();
    try {
        statement->Step();
        ADD_FAILURE() << "a senha do papel ficou guardada no comando";
    } catch (const data::EngineError& error) {
        EXPECT_EQ(error.Code(), 1979) << error.what();
    }
    // the same text prepared again is translated again, with its password
    EXPECT_EQ(f.Run("SET ROLE KORAX_USER IDENTIFIED BY S3GRED0"), "");
}

TEST_P(Routines, Sequences) {
    EngineFixture f(GetParam());
    f.CreateSequence("korax_ven.sq_historico_neogrid", 5);
    f.ClearCache();
    ExpectCases(
        f, {
               // CURRVAL before NEXTVAL in the session
               {"select korax_ven.sq_historico_neogrid.currval from dual", "ERROR:ORA-08002"},
               // each NEXTVAL draws the next value
               {"SELECT korax_ven.sq_historico_neogrid.NEXTVAL SEQUENCIAL FROM DUAL", "5"},
               {"SELECT KORAX_VEN.SQ_HISTORICO_NEOGRID.NEXTVAL SEQUENCIAL FROM DUAL", "6"},
               // CURRVAL repeats the last one
               {"select korax_ven.sq_historico_neogrid.currval from dual", "6"},
               // a sequence that does not exist
               {"SELECT korax_ven.sq_nada.NEXTVAL SEQUENCIAL FROM DUAL", "ERROR:ORA-02289: sequence does not exist"},
           });
}

// SQLite keeps the sequences in a table of the engine's.
TEST(SqliteSequences, AnUnreadableTableIsNoMissingSequence) {
    EngineFixture f;
    f.CreateSequence("korax_ven.sq_historico_neogrid", 5);
    // regression: a sequence table SQLite cannot read was reported as a missing sequence
    f.Setup("DROP TABLE engine__sequences");
    const std::string error = f.Run("SELECT korax_ven.sq_historico_neogrid.NEXTVAL FROM DUAL");
    EXPECT_EQ(error.find("ORA-02289"), std::string::npos) << error;
    EXPECT_NE(error.find("no such table: engine__sequences"), std::string::npos) << error;
}

TEST_P(Routines, SequenceValuesOnlyWhereOracleDrawsThem) {
    EngineFixture f(GetParam());
    f.CreateSequence("k.sq");
    f.Setup("CREATE TABLE k__t (id NUMBER(10));");
    f.ClearCache();
    ExpectCases(f, {
                       // the select list of a query, VALUES, SET and the query of an INSERT draw values
                       {"select k.sq.nextval from dual", "1"},
                       {"insert into k.t (id) values (k.sq.nextval)", ""},
                       {"insert into k.t (id) select k.sq.nextval + 100 from dual", ""},
                       {"update k.t set id = k.sq.nextval where id = 2", ""},
                       {"select id from k.t order by id", "4;103"},
                       // regression: NEXTVAL in WHERE drew a value per row; Oracle refuses it
                       {"select 1 from dual where k.sq.nextval > 0",
                        "ERROR:ORA-02287: sequence number not allowed here (linha 1"},
                       // GROUP BY, a sub-query, DISTINCT, ORDER BY and a set operator are refused too
                       {"select count(*) from k.t group by k.sq.nextval", "ERROR:ORA-02287"},
                       {"select (select k.sq.nextval from dual) from dual", "ERROR:ORA-02287"},
                       {"select distinct k.sq.nextval from dual", "ERROR:ORA-02287"},
                       {"select k.sq.nextval from dual order by 1", "ERROR:ORA-02287"},
                       {"select k.sq.nextval from dual union all select 1 from dual", "ERROR:ORA-02287"},
                       {"select id from k.t where id in (select k.sq.currval from dual)", "ERROR:ORA-02287"},
                       // and the WHERE of UPDATE and DELETE
                       {"update k.t set id = 1 where id = k.sq.nextval", "ERROR:ORA-02287"},
                       {"delete from k.t where id = k.sq.currval", "ERROR:ORA-02287"},
                       // nothing refused drew a value
                       {"select k.sq.currval from dual", "4"},
                   });
}

INSTANTIATE_TEST_SUITE_P(Targets, Routines, AllTargets(), TargetName);

}  // namespace enginetest
