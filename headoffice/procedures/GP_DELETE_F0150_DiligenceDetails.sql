-- Deletes an attendance pair: its start entry, and with OPTION 0 its end
-- entry too (OPTION 1: a start without an end).
DELETE FROM F0150
WHERE EICMCD = :cmcd AND EIDATE = :stdate AND EISEQ = CAST(:stseq AS INTEGER) AND EIKUNT = :stkunt;

DELETE FROM F0150
WHERE CAST(:OPTION AS INTEGER) = 0
  AND EICMCD = :cmcd AND EIDATE = :eddate AND EISEQ = CAST(:edseq AS INTEGER) AND EIKUNT = :edkunt;
