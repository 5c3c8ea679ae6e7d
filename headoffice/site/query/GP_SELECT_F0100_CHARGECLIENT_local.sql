-- The store's trading partners (address-book rows of kind "2").
SELECT ABSNAM AS absnam, ABADNB AS abadnb
FROM F0100
WHERE ABCMCD = :a_cmcd AND ABBUUT = :a_buut AND ABADTY = '2'
ORDER BY ABADNB;
