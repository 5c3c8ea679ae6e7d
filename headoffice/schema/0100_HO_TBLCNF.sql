-- The demo store's floor: twelve tables in three rows of four on floor 1
-- (two of them round), as the layout editor stores them on a terminal.
-- A new terminal of the store copies them in while it has no layout of its own.
CREATE TABLE HO_TBLCNF (
    TCCMCD VARCHAR(4) NOT NULL,
    TCBUUT VARCHAR(4) NOT NULL,
    TCFLNO SMALLINT NOT NULL,
    TCTBNO SMALLINT NOT NULL,
    TCNAME VARCHAR(50),
    TCPOSX INTEGER,
    TCPOSY INTEGER,
    TCSIZX INTEGER,
    TCSIZY INTEGER,
    TCTYPE SMALLINT,
    PRIMARY KEY (TCCMCD, TCBUUT, TCFLNO, TCTBNO)
);
INSERT INTO HO_TBLCNF (TCCMCD, TCBUUT, TCFLNO, TCTBNO, TCNAME, TCPOSX, TCPOSY, TCSIZX, TCSIZY, TCTYPE) VALUES
    ('9999', '9999', 0, 0, '1번', 10, 10, 190, 175, 0),
    ('9999', '9999', 0, 1, '2번', 215, 10, 190, 175, 0),
    ('9999', '9999', 0, 2, '3번', 420, 10, 190, 175, 0),
    ('9999', '9999', 0, 3, '4번', 625, 10, 190, 175, 0),
    ('9999', '9999', 0, 4, '5번', 10, 200, 190, 175, 1),
    ('9999', '9999', 0, 5, '6번', 215, 200, 190, 175, 0),
    ('9999', '9999', 0, 6, '7번', 420, 200, 190, 175, 0),
    ('9999', '9999', 0, 7, '8번', 625, 200, 190, 175, 1),
    ('9999', '9999', 0, 8, '9번', 10, 390, 190, 175, 0),
    ('9999', '9999', 0, 9, '10번', 215, 390, 190, 175, 0),
    ('9999', '9999', 0, 10, '11번', 420, 390, 190, 175, 0),
    ('9999', '9999', 0, 11, '12번', 625, 390, 190, 175, 0)
ON CONFLICT (TCCMCD, TCBUUT, TCFLNO, TCTBNO) DO NOTHING;
