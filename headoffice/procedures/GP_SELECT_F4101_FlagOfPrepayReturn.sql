-- Whether a prepayment deposit may still be refunded: flag_prepay '1' while
-- the deposit (its receipt barcode :A_YBAR, member :A_ADNB) is not returned
-- and the member has paid nothing with prepayment since it was made; '0'
-- otherwise, also for an unknown deposit. :A_AMT is accepted and not used.
SELECT CASE WHEN EXISTS (
            SELECT 1 FROM F4100 D
             WHERE D.SHCMCD = :A_CMCD AND D.SHYBAR = CAST(:A_YBAR AS VARCHAR(16)) AND D.SHADNB = :A_ADNB
               AND COALESCE(D.SHPNTY, '') = '002'
               AND NOT EXISTS (SELECT 1 FROM F4100 R
                                WHERE R.SHCMCD = D.SHCMCD AND R.SHMEBUUT = D.SHBUUT AND R.SHMEPOID = D.SHPOID
                                  AND R.SHMEDATE = D.SHDATE AND R.SHMENUMB = D.SHNUMB)
               AND NOT EXISTS (SELECT 1 FROM F4102 S
                                WHERE S.SSCMCD = D.SHCMCD AND S.SSADNB = D.SHADNB AND S.SSKYTY = '008'
                                  AND S.SSDATE >= D.SHDATE AND S.SSAMT > 0))
            THEN '1' ELSE '0' END AS flag_prepay;
