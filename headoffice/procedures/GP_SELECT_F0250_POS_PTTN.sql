-- The discount patterns of a store that are not deleted; DPDTL counts the
-- pattern's items.
SELECT p.DPSEQ, p.DPBIGO, p.DPDAMT, p.DPAMT, p.DPDCRT, p.DPMESU, p.DPDOFL, p.DPDCFL, p.DPEDFL,
       p.DPSTDT, p.DPEDDT, p.DPBAR, p.DPLADT, p.DPGUBN,
       (SELECT COUNT(*) FROM F0251 d
         WHERE d.DICMCD = p.DPCMCD AND d.DIBUUT = p.DPBUUT AND d.DISEQ = p.DPSEQ) AS DPDTL,
       p.DPSDFL, p.DPNDMT, p.DPADNB, p.DPLIDT, p.DPPDFL
  FROM F0250 p
 WHERE p.DPCMCD = :A_CMCD AND p.DPBUUT = :A_BUUT AND (p.DPJEFL = 0 OR p.DPJEFL IS NULL)
 ORDER BY p.DPSEQ;
