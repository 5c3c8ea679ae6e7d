-- Staff attendance: one row per entry (arrival, leaving, going out, return,
-- break, dispatch, trip, absence, early leave, day off) of a staff member on
-- a day. EIDATE is the day the entry counts for, EITIME when it happened;
-- EISEQ numbers the company's entries of a day.
CREATE TABLE F0150 (
    EICMCD VARCHAR(4) NOT NULL,
    EIADNB VARCHAR(8) NOT NULL,
    EIDATE VARCHAR(8) NOT NULL,
    EISEQ INTEGER NOT NULL,
    EIBUUT VARCHAR(4) NOT NULL,
    EIKUNT VARCHAR(3) NOT NULL,
    EITIME TIMESTAMP,
    EIWORK VARCHAR(8),
    EIPGID VARCHAR(40),
    EILADT TIMESTAMP,
    PRIMARY KEY (EICMCD, EIDATE, EISEQ)
);
CREATE INDEX ix_f0150_staff ON F0150 (EICMCD, EIADNB, EIDATE);
