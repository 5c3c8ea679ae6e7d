-- The demo's sub-groups numbered within their own group: a group opens on
-- its first sub-group's page (the demo once numbered them across all
-- groups, so 음료, 베이커리, 식사 and 세트 opened on an empty slot and page).
CREATE TEMPORARY TABLE demo_sub_group_places AS
SELECT a.MKMKID AS MKID,
       (SELECT COUNT(*) FROM F0061 b
        WHERE b.MKCMCD = a.MKCMCD AND b.MKBUUT = a.MKBUUT AND b.MKITTY = a.MKITTY AND b.MKGKID = a.MKGKID
          AND b.MKDJGU = a.MKDJGU
          AND (b.MKSEQ < a.MKSEQ OR (b.MKSEQ = a.MKSEQ AND b.MKMKID <= a.MKMKID))) AS PLACE
FROM F0061 a
WHERE a.MKCMCD = '9999' AND a.MKBUUT = '9999' AND a.MKITTY = '1' AND a.MKDJGU = '0';

UPDATE F0061 SET MKSEQ = (SELECT p.PLACE FROM demo_sub_group_places p WHERE p.MKID = F0061.MKMKID)
WHERE MKCMCD = '9999' AND MKBUUT = '9999' AND MKITTY = '1' AND MKDJGU = '0'
  AND MKMKID IN (SELECT MKID FROM demo_sub_group_places);

DROP TABLE demo_sub_group_places;
