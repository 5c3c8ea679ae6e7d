-- ret_cnt: how many members of the company other than :aadnb (the member
-- being saved; empty for a new one) hold the code as their card barcode or
-- card number. An empty code is held by nobody.
SELECT COUNT(*) AS ret_cnt
  FROM F0100
 WHERE ABCMCD = CAST(:CBCMCD AS VARCHAR(4))
   AND COALESCE(CAST(:CBBAR AS VARCHAR(40)), '') <> ''
   AND (ABBAR = CAST(:CBBAR AS VARCHAR(40)) OR ABCARD = CAST(:CBBAR AS VARCHAR(40)))
   AND ABADNB <> COALESCE(CAST(:aadnb AS VARCHAR(8)), '');
