-- The serial of each store's floor plan in HO_TBLCNF: every floor a layout
-- editor saves raises it by one, so that a terminal knows whether the plan
-- it holds is older than the store's. A store without a row is at 0.
CREATE TABLE HO_TBLCNF_STAMP (
    TSCMCD VARCHAR(4) NOT NULL,
    TSBUUT VARCHAR(4) NOT NULL,
    TSSERIAL INTEGER NOT NULL,
    PRIMARY KEY (TSCMCD, TSBUUT)
);
