-- Moves one attendance entry (the company's entry EESEQ of the day EEDATE,
-- of the kind EKUNT) to the day EDATE, the time ETIME and the unit BUUT. An
-- entry moved to another day takes the next number of that day.
UPDATE F0150
SET EISEQ = CASE WHEN EIDATE = :EDATE THEN EISEQ
                 ELSE (SELECT COALESCE(MAX(s.EISEQ), 0) + 1 FROM F0150 s
                       WHERE s.EICMCD = :COMPCODE AND s.EIDATE = :EDATE) END,
    EIDATE = :EDATE,
    EITIME = :ETIME,
    EIBUUT = :BUUT,
    EIWORK = :WORK,
    EIPGID = :PGID,
    EILADT = CURRENT_TIMESTAMP
WHERE EICMCD = :COMPCODE AND EIDATE = :EEDATE AND EISEQ = CAST(:ESEQ AS INTEGER) AND EIKUNT = :EKUNT
  AND COALESCE(:EDATE, '') <> '' AND COALESCE(:BUUT, '') <> '';
