-- The terminals of a store, for the reports' terminal lists.
SELECT SCPOID FROM F0000 WHERE SCCMCD = :COMPCODE AND SCBUUT = :STORECODE ORDER BY SCPOID;
