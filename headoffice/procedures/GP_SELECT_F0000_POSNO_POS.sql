-- The terminals of a store, for the reports' terminal lists: those set up
-- and those that have sold (kept day figures, and days not summed yet).
SELECT SCPOID FROM F0000 WHERE SCCMCD = :COMPCODE AND SCBUUT = :STORECODE
UNION
SELECT poid FROM HO_SETTLE_DAY WHERE cmcd = :COMPCODE AND buut = :STORECODE
UNION
SELECT poid FROM HO_SETTLE_DIRTY WHERE cmcd = :COMPCODE AND buut = :STORECODE
ORDER BY SCPOID;
