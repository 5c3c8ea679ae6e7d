-- The configuration row of each terminal: company, store, terminal.
CREATE TABLE F0000 (
    SCCMCD VARCHAR(4) NOT NULL,
    SCBUUT VARCHAR(4) NOT NULL,
    SCPOID VARCHAR(2) NOT NULL,
    PRIMARY KEY (SCCMCD, SCBUUT, SCPOID)
);
