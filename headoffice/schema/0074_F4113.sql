-- The last sale each terminal stored as one batch: its receipt barcode and
-- number, read back by the terminal right after the store.
CREATE TABLE F4113 (
    F4113CMCD VARCHAR(4) NOT NULL,
    f4113BUUT VARCHAR(4) NOT NULL,
    f4113POID VARCHAR(2) NOT NULL,
    f4113barcode VARCHAR(16) NOT NULL,
    f4113numb INTEGER NOT NULL,
    PRIMARY KEY (F4113CMCD, f4113BUUT, f4113POID)
);
