-- The local procedures a terminal installs: one row per script of the update
-- site's "query" folder (prc_gbn '1': to be installed). The stand-in fills it
-- from that folder at every start.
CREATE TABLE procedure_local (
    prc_name VARCHAR(128) NOT NULL PRIMARY KEY,
    prc_gbn VARCHAR(1),
    prc_date TIMESTAMP
);
