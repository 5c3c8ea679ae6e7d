-- Rights of a staff member on a program of the head office: read, write, delete.
CREATE TABLE F0030 (
    PACMCD VARCHAR(4) NOT NULL,
    PAADNB VARCHAR(8) NOT NULL,
    PAPGID VARCHAR(40) NOT NULL,
    PAREAU SMALLINT,
    PAWRAU SMALLINT,
    PADEAU SMALLINT,
    PRIMARY KEY (PACMCD, PAADNB, PAPGID)
);
