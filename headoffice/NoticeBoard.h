#pragma once
// The notice board's writing procedures: the writer's password is kept only
// as a crypto_pwhash_str verifier, so they are native procedures. Both check
// at the head office what the terminal also checks: the staff member's right
// (F0030, program "F00_COMMUNITYBOARD"), the author and the password. A
// refusal is an error naming its reason; nothing is written then.
//
// GP_INSERT_F4503_COMMUNITYBOARD (A_CMCD, A_BUUT the writing store, A_TARGET
// the target stores "0001,0002", A_NUMB, A_ADNB the staff member, A_SEQ,
// A_TITL, A_ROUTE, A_CONT, A_WORK, A_PGID, A_WRITER, A_PASSWORD, A_GUBUN "1"
// or "2" a closing post). The targets travel apart from A_BUUT, which the
// terminal scope holds to the terminal's own store:
//   A_NUMB 0, A_SEQ 0: a new thread under the next number;
//   A_SEQ 99999: a reply to the first post A_NUMB, under its next sequence;
//   else: a change of the post A_NUMB/A_SEQ by its author with its password
//   (the password stays).
// Every write needs the write right, a writer, a password of 1 to 8
// characters, a title, a content and at least one target store of the
// company. Answers CBNUMB and CBSEQ of the post.
//
// GP_DELETE_F4503_COMMUNITYBOARD (A_CMCD, A_NUMB, A_SEQ, A_ADNB, A_PASSWORD):
// deletes a post by its author with its password (a first post with its
// replies) and its target rows; needs the delete right.
inline constexpr char BoardWriteProcedure[] = "GP_INSERT_F4503_COMMUNITYBOARD";
inline constexpr char BoardDeleteProcedure[] = "GP_DELETE_F4503_COMMUNITYBOARD";

void RegisterNoticeBoard();
