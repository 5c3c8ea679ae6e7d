-- The last sale number handed out for each terminal, business date and range
-- of numbers (the range's first number): a number handed out is never handed
-- out again, even before a sale is stored under it, so that a late store of
-- one bill and the next bill never share a number.
CREATE TABLE SALE_NUMB_TAKEN (
    CMCD VARCHAR(4) NOT NULL,
    BUUT VARCHAR(4) NOT NULL,
    POID VARCHAR(2) NOT NULL,
    SDATE VARCHAR(8) NOT NULL,
    FIRST_NUMB INTEGER NOT NULL,
    LAST_NUMB INTEGER NOT NULL,
    PRIMARY KEY (CMCD, BUUT, POID, SDATE, FIRST_NUMB)
);
