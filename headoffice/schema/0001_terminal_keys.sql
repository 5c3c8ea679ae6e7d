-- Each terminal's key, kept only as a keyed hash (hex); the hashing secret lives outside the database.
CREATE TABLE HO_TERMINAL_KEY (
    TKCMCD VARCHAR(4) NOT NULL,
    TKBUUT VARCHAR(4) NOT NULL,
    TKPOID VARCHAR(2) NOT NULL,
    TKHASH VARCHAR(64) NOT NULL,
    PRIMARY KEY (TKCMCD, TKBUUT, TKPOID)
);
