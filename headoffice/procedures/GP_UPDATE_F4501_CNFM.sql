-- A store has read a notice of the head office: its first reading is kept.
-- A number that names no notice of the store records nothing.
INSERT INTO F4501 (NCCMCD, NCNUMB, NCBUUT, NCCNDT)
SELECT FBCMCD, FBNUMB, :A_BUUT, CURRENT_TIMESTAMP
FROM F4500
WHERE FBCMCD = :A_CMCD AND CAST(FBNUMB AS VARCHAR(20)) = CAST(:A_NUMB AS VARCHAR(500))
  AND (FBBUUT = :A_BUUT OR FBBUUT = '0000')
ON CONFLICT (NCCMCD, NCNUMB, NCBUUT) DO NOTHING;
