-- The store's items of exactly this name (imiqnm: the name found).
SELECT IMITNB, IMNAME AS imiqnm FROM F0200
WHERE IMCMCD = :a_cmcd AND IMBUUT = :a_buut AND IMNAME = :a_name;
