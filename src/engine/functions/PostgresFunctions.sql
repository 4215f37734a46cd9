-- Oracle's functions and operators as the engine prints them for PostgreSQL,
-- in a schema of the engine's own. criar-banco installs this script (inside
-- one transaction under an advisory lock, with the search path pg_catalog
-- alone); the engine's logon only checks the schema: its owner and the
-- version kept as its comment.
--
-- No other schema on a caller's search path can stand in for an object a
-- body uses. The SQL functions have SQL-standard bodies (RETURN or BEGIN
-- ATOMIC), which the server binds to their objects when it creates them;
-- the bodies kept as text (PL/pgSQL, and the two polymorphic SQL functions,
-- which cannot have a standard body) name every function and operator with
-- its schema. No function carries a search_path setting of its own: the
-- planner inlines a one-expression SQL function only without one, and the
-- PL/pgSQL ones would pay for it on every call.
--
-- Oracle's rules kept here: '' is NULL (every text result passes through
-- NULLIF(..., '')); NUMBER is exact (numeric) within 1E-130 .. 1E126;
-- DATE is a timestamp of whole seconds, and arithmetic on it is in days;
-- a number becomes text as Oracle shows it (.5, -1.25, 100).

CREATE SCHEMA IF NOT EXISTS neogrid_oracle;

-- Raises an Oracle error; the message starts with "ORA-nnnnn:", which the
-- engine reads back as the error's code. Typed like its second argument so
-- that it fits in any expression. It is declared IMMUTABLE so that the SQL
-- functions calling it stay inlined; the planner evaluates an immutable call
-- whose arguments are all constants, so every caller passes as the second
-- argument an expression of each input its condition depends on.
CREATE OR REPLACE FUNCTION neogrid_oracle.raise(message text, typed anyelement) RETURNS anyelement
LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
    RAISE EXCEPTION USING MESSAGE = message, ERRCODE = 'NGORA';
END
$f$;

-- A NUMBER inside Oracle's range: ORA-01426 past it, 0 under 1E-130.
CREATE OR REPLACE FUNCTION neogrid_oracle.in_range(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN abs(n) >= 1e126 THEN neogrid_oracle.raise('ORA-01426: numeric overflow', n)
                WHEN abs(n) < 1e-130 THEN 0::numeric
                ELSE n END;

-- A DATE inside Oracle's range (years -4712 to 9999): ORA-01841 past it.
CREATE OR REPLACE FUNCTION neogrid_oracle.in_date_range(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN d >= timestamp '10000-01-01' OR d < timestamp '4713-01-01 BC'
                THEN neogrid_oracle.raise('ORA-01841: (full) year must be between -4713 and +9999, and not be 0: '
                                           || d::text, d)
                ELSE d END;

-- ---- conversions ----

-- A number where a DATE is expected is the engine's day count, as on SQLite:
-- days since 1899-12-30, the time of day as the fraction (below day 0 the
-- fraction counts forward from the day, as data::DecodeDateTime reads it);
-- ORA-01841 past Oracle's range, checked before the server's own limits.
-- TO_DATE, LAST_DAY and ADD_MONTHS have overloads taking a number; the
-- printer passes a number given a date model to TRUNC, ROUND and TO_CHAR
-- through it.
CREATE OR REPLACE FUNCTION neogrid_oracle.days(n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN trunc(n) + abs(n - trunc(n)) >= 2958466 OR trunc(n) + abs(n - trunc(n)) < -2414981
                THEN neogrid_oracle.raise('ORA-01841: (full) year must be between -4713 and +9999, and not be 0: data '
                                           || n::float8::text, NULL::timestamp(0))
                ELSE neogrid_oracle.in_date_range(timestamp '1899-12-30'
                         + round((trunc(n) + abs(n - trunc(n))) * 86400)::float8 * interval '1 second') END;

-- The day count of a DATE, the reverse of days(n).
CREATE OR REPLACE FUNCTION neogrid_oracle.day_count(d timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE
BEGIN ATOMIC
    SELECT CASE WHEN x >= 0 THEN x ELSE 2 * floor(x) - x END
    FROM (SELECT extract(epoch FROM d - timestamp '1899-12-30') / 86400 AS x) AS linear;
END;

-- A number as Oracle shows it without a model.
CREATE OR REPLACE FUNCTION neogrid_oracle.text(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.');

-- A date in the session's date format (DD/MM/RRRR HH24:MI:SS). STABLE like
-- the server's to_char of a timestamp: the planner inlines a function only
-- as volatile as its body.
CREATE OR REPLACE FUNCTION neogrid_oracle.text(d timestamp) RETURNS text
LANGUAGE sql STABLE
    RETURN to_char(d, 'DD/MM/YYYY HH24:MI:SS');

CREATE OR REPLACE FUNCTION neogrid_oracle.text(t text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN NULLIF(t, '');

-- TO_NUMBER(text): ORA-01722 for text that is no number.
CREATE OR REPLACE FUNCTION neogrid_oracle.to_number(t text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    n pg_catalog.numeric;
BEGIN
    IF t IS NULL OR pg_catalog.btrim(t) OPERATOR(pg_catalog.=) '' THEN
        RETURN NULL;
    END IF;
    BEGIN
        n := pg_catalog.btrim(t)::pg_catalog.numeric;
    EXCEPTION WHEN invalid_text_representation OR numeric_value_out_of_range THEN
        RAISE EXCEPTION USING MESSAGE = pg_catalog.concat('ORA-01722: invalid number: ''', t, ''''), ERRCODE = 'NGORA';
    END;
    IF n OPERATOR(pg_catalog.=) 'NaN'::pg_catalog.numeric THEN
        RAISE EXCEPTION USING MESSAGE = pg_catalog.concat('ORA-01722: invalid number: ''', t, ''''), ERRCODE = 'NGORA';
    END IF;
    RETURN neogrid_oracle.in_range(n);
END
$f$;

CREATE OR REPLACE FUNCTION neogrid_oracle.to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN n;

-- Where a number is expected: text converts as TO_NUMBER does.
CREATE OR REPLACE FUNCTION neogrid_oracle.num(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN n;

CREATE OR REPLACE FUNCTION neogrid_oracle.num(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.to_number(t);

-- Oracle's date models in PostgreSQL's words: RRRR and RR print as the year.
CREATE OR REPLACE FUNCTION neogrid_oracle.date_model(model text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN regexp_replace(regexp_replace(model, 'RRRR', 'YYYY', 'gi'), 'RR', 'YY', 'gi');

-- TO_DATE(text[, model]); the session's format without a model.
CREATE OR REPLACE FUNCTION neogrid_oracle.to_date(t text, model text) RETURNS timestamp(0)
LANGUAGE plpgsql STABLE AS $f$
DECLARE
    month_at pg_catalog.int4;
BEGIN
    IF t IS NULL OR t OPERATOR(pg_catalog.=) '' OR model IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN pg_catalog.to_timestamp(t, neogrid_oracle.date_model(model))::timestamp(0);
EXCEPTION
    WHEN datetime_field_overflow THEN
        -- A month past 12 where the model has its month; else the day.
        month_at := pg_catalog.strpos(pg_catalog.upper(model), 'MM');
        IF month_at OPERATOR(pg_catalog.>) 0
           AND pg_catalog.substr(t, month_at, 2) OPERATOR(pg_catalog.~) '^[0-9]{2}$'
           AND (pg_catalog.substr(t, month_at, 2)::pg_catalog.int4 OPERATOR(pg_catalog.<) 1
                OR pg_catalog.substr(t, month_at, 2)::pg_catalog.int4 OPERATOR(pg_catalog.>) 12) THEN
            RAISE EXCEPTION USING MESSAGE = pg_catalog.concat('ORA-01843: not a valid month: ''', t, ''''),
                                  ERRCODE = 'NGORA';
        END IF;
        RAISE EXCEPTION USING MESSAGE = pg_catalog.concat(
            'ORA-01847: day of month must be between 1 and last day of month: ''', t, ''''), ERRCODE = 'NGORA';
    WHEN invalid_datetime_format THEN
        RAISE EXCEPTION USING MESSAGE = pg_catalog.concat(
            'ORA-01858: a non-numeric character was found where a numeric was expected: ''', t, ''''),
            ERRCODE = 'NGORA';
END
$f$;

CREATE OR REPLACE FUNCTION neogrid_oracle.to_date(t text) RETURNS timestamp(0)
LANGUAGE sql STABLE
    RETURN neogrid_oracle.to_date(t, 'DD/MM/RRRR HH24:MI:SS');

CREATE OR REPLACE FUNCTION neogrid_oracle.to_date(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN d::timestamp(0);

CREATE OR REPLACE FUNCTION neogrid_oracle.to_date(d timestamp, model text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN d::timestamp(0);

CREATE OR REPLACE FUNCTION neogrid_oracle.to_date(n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.days(n);

CREATE OR REPLACE FUNCTION neogrid_oracle.to_date(n numeric, model text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.days(n);

-- TO_CHAR without a model.
CREATE OR REPLACE FUNCTION neogrid_oracle.to_char(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.text(n);

CREATE OR REPLACE FUNCTION neogrid_oracle.to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE
    RETURN neogrid_oracle.text(d);

CREATE OR REPLACE FUNCTION neogrid_oracle.to_char(t text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN NULLIF(t, '');

-- TO_CHAR with a model: PostgreSQL's to_char follows Oracle's number and
-- date models, but for a value too wide, which Oracle fills wholly with '#'.
CREATE OR REPLACE FUNCTION neogrid_oracle.to_char(n numeric, model text) RETURNS text
LANGUAGE sql IMMUTABLE
BEGIN ATOMIC
    SELECT CASE WHEN strpos(r, '#') > 0 THEN repeat('#', length(r)) ELSE NULLIF(r, '') END
    FROM (SELECT to_char(n, model) AS r) AS formatted;
END;

-- SSSSS is Oracle's seconds of the day in five digits; PostgreSQL's has no
-- zeros. STABLE like the server's to_char, so that the planner inlines it; a
-- literal model leaves one branch of the CASE, worked out as it plans.
CREATE OR REPLACE FUNCTION neogrid_oracle.to_char(d timestamp, model text) RETURNS text
LANGUAGE sql STABLE
    RETURN CASE WHEN strpos(upper(model), 'SSSSS') = 0
                THEN NULLIF(to_char(d, neogrid_oracle.date_model(model)), '')
                ELSE NULLIF(to_char(d, regexp_replace(neogrid_oracle.date_model(model), 'SSSSS',
                                        '"' || lpad(extract(epoch FROM d - date_trunc('day', d))::int::text, 5, '0')
                                            || '"', 'gi')), '') END;

-- Text given a number model is read as a number; given a date model it is refused.
CREATE OR REPLACE FUNCTION neogrid_oracle.to_char(t text, model text) RETURNS text
LANGUAGE sql STABLE
    RETURN NULLIF(to_char(neogrid_oracle.to_number(t), model), '');

-- What INSERT and UPDATE store in a NUMBER(p,s) column: rounded to its
-- scale; ORA-01438 for more digits before the point than it allows.
CREATE OR REPLACE FUNCTION neogrid_oracle.store_number(n numeric, p numeric, s numeric, col text) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN n IS NULL THEN NULL
                WHEN p IS NULL THEN neogrid_oracle.in_range(n)
                WHEN round(n, s::int) <> 0 AND floor(log(10, abs(round(n, s::int)))) >= p - s
                    THEN neogrid_oracle.raise('ORA-01438: value larger than specified precision allowed for this column: '
                                               || col, n)
                ELSE round(n, s::int) END;

CREATE OR REPLACE FUNCTION neogrid_oracle.store_number(t text, p numeric, s numeric, col text) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.store_number(neogrid_oracle.to_number(t), p, s, col);

-- What a text column takes: ORA-12899 past its length, in bytes or characters.
CREATE OR REPLACE FUNCTION neogrid_oracle.store_text(t text, len numeric, in_chars numeric, col text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN NULLIF(t, '') IS NULL THEN NULL
                WHEN (CASE WHEN in_chars = 1 THEN length(t) ELSE octet_length(t) END) > len
                    THEN neogrid_oracle.raise('ORA-12899: value too large for column ' || col || ' (actual: '
                                               || (CASE WHEN in_chars = 1 THEN length(t) ELSE octet_length(t) END)
                                               || ', maximum: ' || len || ')', t)
                ELSE t END;

CREATE OR REPLACE FUNCTION neogrid_oracle.store_text(n numeric, len numeric, in_chars numeric, col text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.store_text(neogrid_oracle.text(n), len, in_chars, col);

CREATE OR REPLACE FUNCTION neogrid_oracle.store_text(d timestamp, len numeric, in_chars numeric, col text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.store_text(neogrid_oracle.text(d), len, in_chars, col);

CREATE OR REPLACE FUNCTION neogrid_oracle.store_date(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN d::timestamp(0);

CREATE OR REPLACE FUNCTION neogrid_oracle.store_date(t text) RETURNS timestamp(0)
LANGUAGE sql STABLE
    RETURN neogrid_oracle.to_date(t);

-- ---- operators ----

CREATE OR REPLACE FUNCTION neogrid_oracle.add(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.in_range(a + b);

-- DATE plus days, kept to whole seconds. A shift past 1E12 seconds (31,000
-- years) leaves Oracle's range from any date: it is cut there, within what an
-- interval holds.
CREATE OR REPLACE FUNCTION neogrid_oracle.add(d timestamp, days numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.in_date_range(d + least(greatest(round(days * 86400), -1e12), 1e12)::float8
                                            * interval '1 second');

CREATE OR REPLACE FUNCTION neogrid_oracle.add(days numeric, d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.add(d, days);

CREATE OR REPLACE FUNCTION neogrid_oracle.sub(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.in_range(a - b);

CREATE OR REPLACE FUNCTION neogrid_oracle.sub(d timestamp, days numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.in_date_range(d - least(greatest(round(days * 86400), -1e12), 1e12)::float8
                                            * interval '1 second');

-- The days between two dates, the time of day as the fraction.
CREATE OR REPLACE FUNCTION neogrid_oracle.sub(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN extract(epoch FROM (a - b)) / 86400;

CREATE OR REPLACE FUNCTION neogrid_oracle.mul(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.in_range(a * b);

CREATE OR REPLACE FUNCTION neogrid_oracle.div(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN b = 0 THEN neogrid_oracle.raise('ORA-01476: divisor is equal to zero', a + b)
                ELSE neogrid_oracle.in_range(a / b) END;

CREATE OR REPLACE FUNCTION neogrid_oracle.neg(a numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN -a;

-- The longest text the functions build, in bytes (Oracle's VARCHAR2 in SQL,
-- with extended strings): ORA-01489 past it.
CREATE OR REPLACE FUNCTION neogrid_oracle.text_limit(t text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN octet_length(t) > 32767
                THEN neogrid_oracle.raise('ORA-01489: result of string concatenation is too long: passa de 32767 bytes', t)
                ELSE NULLIF(t, '') END;

-- a || b || ...: NULL counts as empty; all empty is NULL. STABLE like
-- array_to_string, so that the planner inlines it.
CREATE OR REPLACE FUNCTION neogrid_oracle.concat(VARIADIC parts text[]) RETURNS text
LANGUAGE sql STABLE
    RETURN neogrid_oracle.text_limit(array_to_string(parts, ''));

-- ---- numbers ----

CREATE OR REPLACE FUNCTION neogrid_oracle.mod(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN b = 0 THEN a ELSE mod(a, b) END;

CREATE OR REPLACE FUNCTION neogrid_oracle.round(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN round(n);

CREATE OR REPLACE FUNCTION neogrid_oracle.round(n numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN round(n, trunc(places)::int);

CREATE OR REPLACE FUNCTION neogrid_oracle.trunc(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN trunc(n);

CREATE OR REPLACE FUNCTION neogrid_oracle.trunc(n numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN trunc(n, trunc(places)::int);

-- Text where ROUND and TRUNC expect a number is read as one.
CREATE OR REPLACE FUNCTION neogrid_oracle.round(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN round(neogrid_oracle.to_number(t));

CREATE OR REPLACE FUNCTION neogrid_oracle.trunc(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE
    RETURN trunc(neogrid_oracle.to_number(t));

-- ---- dates ----

-- The start of the unit of a date model holding `d`, or for ROUND the nearest
-- (a month rounds up from the 16th, a year from the 1st of July).
CREATE OR REPLACE FUNCTION neogrid_oracle.date_unit(d timestamp, model text, nearest boolean) RETURNS timestamp(0)
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    m pg_catalog.text := pg_catalog.upper(model);
    -- how far ROUND moves the date before it is cut to the unit
    ahead interval := interval '0';
BEGIN
    IF d IS NULL OR model IS NULL THEN
        RETURN NULL;
    END IF;
    IF m OPERATOR(pg_catalog.=) ANY (ARRAY['DD', 'DDD', 'J']) THEN
        IF nearest THEN ahead := interval '12 hours'; END IF;
        RETURN pg_catalog.date_trunc('day', d OPERATOR(pg_catalog.+) ahead);
    ELSIF m OPERATOR(pg_catalog.=) ANY (ARRAY['MM', 'MON', 'MONTH', 'RM']) THEN
        IF nearest AND pg_catalog.date_part('day', d) OPERATOR(pg_catalog.>=) 16 THEN ahead := interval '1 month'; END IF;
        RETURN pg_catalog.date_trunc('month', d OPERATOR(pg_catalog.+) ahead);
    ELSIF m OPERATOR(pg_catalog.=) ANY (ARRAY['SYYYY', 'YYYY', 'YEAR', 'SYEAR', 'YYY', 'YY', 'Y', 'RRRR']) THEN
        IF nearest AND pg_catalog.date_part('month', d) OPERATOR(pg_catalog.>=) 7 THEN ahead := interval '1 year'; END IF;
        RETURN pg_catalog.date_trunc('year', d OPERATOR(pg_catalog.+) ahead);
    ELSIF m OPERATOR(pg_catalog.=) ANY (ARRAY['HH', 'HH24', 'HH12']) THEN
        IF nearest THEN ahead := interval '30 minutes'; END IF;
        RETURN pg_catalog.date_trunc('hour', d OPERATOR(pg_catalog.+) ahead);
    ELSIF m OPERATOR(pg_catalog.=) ANY (ARRAY['MI']) THEN
        IF nearest THEN ahead := interval '30 seconds'; END IF;
        RETURN pg_catalog.date_trunc('minute', d OPERATOR(pg_catalog.+) ahead);
    END IF;
    RAISE EXCEPTION USING MESSAGE = pg_catalog.concat('ORA-01821: date format not recognized: ''', model, ''''),
                          ERRCODE = 'NGORA';
END
$f$;

CREATE OR REPLACE FUNCTION neogrid_oracle.trunc(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN date_trunc('day', d)::timestamp(0);

CREATE OR REPLACE FUNCTION neogrid_oracle.trunc(d timestamp, model text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.date_unit(d, model, false);

CREATE OR REPLACE FUNCTION neogrid_oracle.round(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN date_trunc('day', d + interval '12 hours')::timestamp(0);

CREATE OR REPLACE FUNCTION neogrid_oracle.round(d timestamp, model text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.date_unit(d, model, true);

-- ADD_MONTHS: the last day of a month goes to the last day of the other.
-- Past 200,000 months every date leaves Oracle's range.
CREATE OR REPLACE FUNCTION neogrid_oracle.add_months(d timestamp, months numeric) RETURNS timestamp(0)
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    m int;
    month_start timestamp;
    day_start timestamp;
BEGIN
    IF d IS NULL OR months IS NULL THEN
        RETURN NULL;
    END IF;
    month_start := pg_catalog.date_trunc('month', d);
    day_start := pg_catalog.date_trunc('day', d);
    m := LEAST(GREATEST(pg_catalog.trunc(months), -200000), 200000)::int;
    -- (OPERATOR() binds all alike, left to right: the comparison needs its parentheses)
    IF day_start OPERATOR(pg_catalog.=)
       (month_start OPERATOR(pg_catalog.+) interval '1 month' OPERATOR(pg_catalog.-) interval '1 day') THEN
        RETURN neogrid_oracle.in_date_range(
            month_start OPERATOR(pg_catalog.+) pg_catalog.make_interval(months => m OPERATOR(pg_catalog.+) 1)
            OPERATOR(pg_catalog.-) interval '1 day' OPERATOR(pg_catalog.+) (d OPERATOR(pg_catalog.-) day_start));
    END IF;
    RETURN neogrid_oracle.in_date_range(d OPERATOR(pg_catalog.+) pg_catalog.make_interval(months => m));
EXCEPTION WHEN datetime_field_overflow THEN
    RAISE EXCEPTION USING MESSAGE = pg_catalog.concat(
        'ORA-01841: (full) year must be between -4713 and +9999, and not be 0: ', d::text), ERRCODE = 'NGORA';
END
$f$;

CREATE OR REPLACE FUNCTION neogrid_oracle.add_months(n numeric, months numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.add_months(neogrid_oracle.days(n), months);

CREATE OR REPLACE FUNCTION neogrid_oracle.add_months(t text, months numeric) RETURNS timestamp(0)
LANGUAGE sql STABLE
    RETURN neogrid_oracle.add_months(neogrid_oracle.to_date(t), months);

-- LAST_DAY keeps the time of day.
CREATE OR REPLACE FUNCTION neogrid_oracle.last_day(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN (date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d)))::timestamp(0);

CREATE OR REPLACE FUNCTION neogrid_oracle.last_day(n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE
    RETURN neogrid_oracle.last_day(neogrid_oracle.days(n));

CREATE OR REPLACE FUNCTION neogrid_oracle.last_day(t text) RETURNS timestamp(0)
LANGUAGE sql STABLE
    RETURN neogrid_oracle.last_day(neogrid_oracle.to_date(t));

-- ---- text ----

-- SUBSTR: position 0 is 1, a negative one counts from the end; no length
-- under 1 and no position before the start.
CREATE OR REPLACE FUNCTION neogrid_oracle.substr(t text, p numeric) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN trunc(p) < 0 AND length(t) + trunc(p) < 0 THEN NULL
                ELSE NULLIF(substr(t, (CASE WHEN trunc(p) = 0 THEN 1
                                            WHEN trunc(p) > 0 THEN trunc(p)
                                            ELSE length(t) + trunc(p) + 1 END)::int), '') END;

CREATE OR REPLACE FUNCTION neogrid_oracle.substr(t text, p numeric, n numeric) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN trunc(n) < 1 THEN NULL
                WHEN trunc(p) < 0 AND length(t) + trunc(p) < 0 THEN NULL
                ELSE NULLIF(substr(t, (CASE WHEN trunc(p) = 0 THEN 1
                                            WHEN trunc(p) > 0 THEN trunc(p)
                                            ELSE length(t) + trunc(p) + 1 END)::int,
                                   least(trunc(n), 2147483647)::int), '') END;

-- LPAD and RPAD cut to the length, at most 32,767 characters; an empty pad or
-- a length under 1 is NULL.
CREATE OR REPLACE FUNCTION neogrid_oracle.lpad(t text, n numeric, pad text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN NULLIF(lpad(t, least(trunc(n), 32767)::int, pad), '');

CREATE OR REPLACE FUNCTION neogrid_oracle.rpad(t text, n numeric, pad text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN NULLIF(rpad(t, least(trunc(n), 32767)::int, pad), '');

-- REPLACE: a NULL search leaves the text; a NULL replacement removes. A
-- result past the limit is refused from its length, before it is built.
CREATE OR REPLACE FUNCTION neogrid_oracle.replace(t text, search text, replacement text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN NULLIF(search, '') IS NULL THEN NULLIF(t, '')
                WHEN octet_length(t) + (octet_length(t) - octet_length(replace(t, search, ''))) / octet_length(search)
                                       * (coalesce(octet_length(replacement), 0) - octet_length(search)) > 32767
                    THEN neogrid_oracle.raise('ORA-01489: result of string concatenation is too long: passa de 32767 bytes', t)
                ELSE NULLIF(replace(t, search, coalesce(replacement, '')), '') END;

CREATE OR REPLACE FUNCTION neogrid_oracle.ltrim(t text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN NULLIF(ltrim(t, chars), '');

CREATE OR REPLACE FUNCTION neogrid_oracle.rtrim(t text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN NULLIF(rtrim(t, chars), '');

-- TRIM([LEADING|TRAILING|BOTH] [c FROM] t), arriving as (t) or (t, c, mode).
CREATE OR REPLACE FUNCTION neogrid_oracle.trim(t text, c text DEFAULT ' ', mode text DEFAULT 'BOTH') RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN length(c) <> 1 THEN neogrid_oracle.raise('ORA-30001: trim set should have only one character', t || c)
                WHEN mode = 'LEADING' THEN NULLIF(ltrim(t, c), '')
                WHEN mode = 'TRAILING' THEN NULLIF(rtrim(t, c), '')
                ELSE NULLIF(btrim(t, c), '') END;

-- UPPER and LOWER fold the accented letters whatever the server's locale.
CREATE OR REPLACE FUNCTION neogrid_oracle.upper(t text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN upper(translate(t, 'áàâãäåéèêëíìîïóòôõöúùûüçñý', 'ÁÀÂÃÄÅÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝ'));

CREATE OR REPLACE FUNCTION neogrid_oracle.lower(t text) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN lower(translate(t, 'ÁÀÂÃÄÅÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝ', 'áàâãäåéèêëíìîïóòôõöúùûüçñý'));

CREATE OR REPLACE FUNCTION neogrid_oracle.length(t text) RETURNS integer
LANGUAGE sql IMMUTABLE
    RETURN length(NULLIF(t, ''));

-- CHR(n): the character whose UTF-8 bytes are those of n.
CREATE OR REPLACE FUNCTION neogrid_oracle.chr(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN n < 0 OR n > 4294967295 THEN neogrid_oracle.raise('ORA-01426: numeric overflow', n::text)
                ELSE convert_from(decode(regexp_replace(lpad(to_hex(trunc(n)::bigint), 8, '0'), '^(00)+', ''), 'hex'), 'UTF8') END;

-- GREATEST and LEAST: NULL when any argument is NULL.
CREATE OR REPLACE FUNCTION neogrid_oracle.greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NOT NULL THEN NULL
                ELSE (SELECT pg_catalog.max(x) FROM pg_catalog.unnest(v) x) END
$f$;

CREATE OR REPLACE FUNCTION neogrid_oracle.least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NOT NULL THEN NULL
                ELSE (SELECT pg_catalog.min(x) FROM pg_catalog.unnest(v) x) END
$f$;
