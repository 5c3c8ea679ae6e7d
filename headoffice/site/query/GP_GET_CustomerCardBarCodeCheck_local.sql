-- The local twin: how many members of the company's local copy other than
-- :a_adnb (the member being saved; empty for a new one) hold the code as
-- their card barcode or card number. An empty code is held by nobody.
SELECT COUNT(*) AS ret_cnt
  FROM F0100
 WHERE ABCMCD = CAST(:a_CMCD AS VARCHAR(4))
   AND COALESCE(CAST(:a_abbar AS VARCHAR(40)), '') <> ''
   AND (ABBAR = CAST(:a_abbar AS VARCHAR(40)) OR ABCARD = CAST(:a_abbar AS VARCHAR(40)))
   AND ABADNB <> COALESCE(CAST(:a_adnb AS VARCHAR(8)), '');
