-- The stores' read confirmations of the head office's notices (F4500): the
-- first reading of a notice by a store is kept.
CREATE TABLE F4501 (
    NCCMCD VARCHAR(4) NOT NULL,
    NCNUMB INTEGER NOT NULL,
    NCBUUT VARCHAR(4) NOT NULL,
    NCCNDT TIMESTAMP,
    PRIMARY KEY (NCCMCD, NCNUMB, NCBUUT)
);
