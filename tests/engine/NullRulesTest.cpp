// Oracle's NULL rules: '' is NULL, || ignores NULL, DECODE matches NULL.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using NullRules = OnTargets;

TEST_P(NullRules, EmptyTextIsNull) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // an empty literal is NULL
                       {"select case when '' is null then 'sim' else 'nao' end from dual", "sim"},
                       // || treats NULL as empty on either side
                       {"select 'a' || null || 'b' from dual", "ab"},
                       // concatenating only NULLs gives NULL, not ''
                       {"select case when null || '' is null then 'sim' end from dual", "sim"},
                       // a function whose result is empty gives NULL
                       {"select case when replace('aa','a') is null then 'sim' end from dual", "sim"},
                       // substr past the end gives NULL
                       {"select nvl(substr('abc', 5), 'vazio') from dual", "vazio"},
                       // nvl replaces NULL only
                       {"select nvl(null, 7), nvl(3, 7) from dual", "7|3"},
                       // decode matches NULL with NULL
                       {"select decode(null, null, 'nulo', 'outro') from dual", "nulo"},
                       // decode falls back to the default
                       {"select decode(3, 1, 'um', 2, 'dois', 'outro') from dual", "outro"},
                       // decode without a default gives NULL
                       {"select decode(3, 1, 'um') from dual", "NULL"},
                       // comparisons with NULL are never true
                       {"select count(*) from dual where null = null", "0"},
                       // '' is NULL, so it equals nothing, not even ''
                       {"select count(*) from dual where '' = ''", "0"},
                       // NOT IN a list holding NULL is never true
                       {"select count(*) from dual where 2 not in (1, null)", "0"},
                       // trim of blanks only is NULL
                       {"select nvl(trim('   '), 'x') from dual", "x"},
                       // length of '' is NULL, not 0
                       {"select nvl(length(''), -1) from dual", "-1"},
                   });
}

TEST_P(NullRules, BoundEmptyTextIsNull) {
    EngineFixture f(GetParam());
    // an empty text bound to a parameter arrives as NULL
    EXPECT_EQ(f.Run("select case when :p is null then 'sim' else 'nao' end from dual", {{"p", data::Value::Text("")}}),
              "sim");
    // a non-empty text stays text
    EXPECT_EQ(f.Run("select :p || 'x' from dual", {{"p", data::Value::Text("a")}}), "ax");
    // the same name twice is the same parameter, whatever its case
    EXPECT_EQ(f.Run("select :Valor || :valor from dual", {{"valor", data::Value::Text("z")}}), "zz");
}

TEST_P(NullRules, EmptyTextInsertedIsStoredAsNull) {
    EngineFixture f(GetParam());
    f.Setup("CREATE TABLE korax__t (id NUMBER(5), nome VARCHAR2(20))");
    // '' inserted through a parameter is stored as NULL
    EXPECT_EQ(f.Run("insert into korax.t (id, nome) values (1, :nome)", {{"nome", data::Value::Text("")}}), "");
    EXPECT_EQ(f.Run("select count(*) from korax.t where nome is null"), "1");
}

INSTANTIATE_TEST_SUITE_P(Targets, NullRules, AllTargets(), TargetName);

}  // namespace enginetest
