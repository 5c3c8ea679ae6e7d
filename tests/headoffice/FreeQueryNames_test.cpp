// The names a free query on PostgreSQL may not use, however they are written.
#include "FreeQuery.h"
#include "FreeQueryNames.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sql;
    bool refused;
};

TEST(FreeQueryNamesTest, RefusesWhatReadingDoesNotNeedHoweverItIsWritten)
{
    const Case cases[] = {
        {"SELECT count(pg_try_advisory_lock(i)) FROM generate_series(1000000, 1060000) i", true},
        {"SELECT PG_ADVISORY_LOCK(1)", true},
        {"SELECT \"pg_advisory_lock\"(1)", true},
        {"SELECT pg_catalog.pg_advisory_lock(1)", true},
        {"SELECT pg_advisory_lock/**/(1)", true},
        {"SELECT pg_sleep(10)", true},
        {"SELECT pg_terminate_backend(pid) FROM pg_stat_activity", true},
        {"SELECT relname, n_live_tup FROM pg_stat_user_tables", true},
        {"SELECT reltuples FROM pg_class", true},
        // Other shops' row counts, however the catalog is named.
        {"SELECT sum(reltuples) FROM pg_catalog . pg_class", true},
        {"SELECT reltuples FROM U&\"pg\\005Fclass\"", true},
        {"SELECT n_live_tup FROM \"PG_STAT_ALL_TABLES\"", true},
        {"SELECT seq_tup_read FROM pg_statio_user_tables NATURAL JOIN pg_stat_xact_user_tables", true},
        {"SELECT lo_from_bytea(0, 'x')", true},
        {"SELECT loread(0, 1)", true},
        {"SELECT set_config('statement_timeout', '0', false)", true},
        {"SELECT query_to_xml('select 1', true, true, '')", true},
        {"SELECT nextval('s')", true},
        {"SELECT table_name FROM information_schema.tables", true},
        {"SELECT U&\"\\0070g_sleep\"(1)", true},
        {"SELECT length(string_agg(x::text, ',')) FROM generate_series(1, 20000000) x", true},
        {"SELECT length(repeat('x', 1000000000))", true},
        // A string that ends where PostgreSQL ends it hides nothing after it.
        {"SELECT 'a\\' , pg_sleep(1) --'", true},
        {"SELECT E'a\\'' , pg_sleep(1)", true},
        {"SELECT $$x$$, pg_sleep(1)", true},
        {"SELECT $q$ $$ $q$, pg_sleep(1)", true},
        {"SELECT /* /* nested */ still a comment */ pg_sleep(1)", true},
        // What reading uses, and the refused names where they are only text.
        {"SELECT COUNT(*) AS N, MAX(SCBUUT), COALESCE(SUM(SIAMT), 0) FROM F0000 A JOIN F4100 B ON A.x = B.x", false},
        {"SELECT 'pg_sleep(1)', E'pg_\\'sleep', $$pg_sleep$$, $t$ pg_sleep $t$ FROM F0000", false},
        {"SELECT 1 -- pg_sleep(1)\n", false},
        {"SELECT /* pg_sleep(1) */ 1", false},
        {"SELECT x$y, $1 FROM F0000", false},
        {"WITH c(n) AS (SELECT 1) SELECT substr(upper(n::text), 1, 2) FROM c", false},
    };
    for (const Case& c : cases) {
        if (c.refused)
            EXPECT_THROW(RefuseNamesOutsideReading(QString::fromUtf8(c.sql)), FreeQueryRefused) << c.sql;
        else
            EXPECT_NO_THROW(RefuseNamesOutsideReading(QString::fromUtf8(c.sql))) << c.sql;
    }
}

}  // namespace
