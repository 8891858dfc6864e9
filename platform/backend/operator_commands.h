// Operator commands on the embedded backend's store: inspect the account, fill slots, credit and coupons.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {

// Runs one command on the store at `db_path`, acting on the install's guest account (created
// when the game has not signed in yet). `args` is the command and its arguments:
//   account                      prints "openID VALUE" and "nickname VALUE", one a line
//   wallet                       prints "CODE AMOUNT" for every currency code, one a line
//   force-save FILE              puts FILE's text in the slot "savedata_force"
//   credit-diamond N             adds N to the operator credit (code "DD"), prints "DD AMOUNT"
//   coupon-add CODE ITEM COUNT   adds an item to a coupon's grant
//   slot KEY                     prints the slot's text as stored
//   board ID                     prints every record of the board, best first, one a line:
//                                rank, record id, score and extra data separated by tabs (a tab,
//                                a line break or a backslash in a text is written \t, \n, \\)
// Returns 0 on success, 1 when the store refuses or fails, 2 on a usage error (message on `err`).
int run_backend_command(const std::string& db_path, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err);

// The usage text listing the commands above.
std::string backend_command_usage();

}  // namespace eng
