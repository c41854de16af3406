/* The grammar of the rule language: pattern procedures, statement
   procedures and verb-frame procedures, with the actions that build the
   intermediate procedure and have it compiled.

   Built by bison into RuleGrammar.cpp; RuleParser (RuleParser.cpp) runs
   it. Every symbol carries a CSymbolValue; the actions call the helpers of
   RuleParser.h, which keep the pattern bookkeeping. The moment each action
   runs matters: a test takes the current position when its Test is
   reduced, `/` and `\` move that position when they are reduced, and the
   node table grows when a node test closes. */

%require "3.8"
%define api.token.prefix {TOK_}
%define api.value.type {CSymbolValue}
%define parse.error simple

%code requires {
#include "engine/compiler/SymbolValue.h"
}

%code {
#include <utility>

#include "engine/compiler/RuleParser.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/rules/OpcodeTable.h"

namespace {
int yylex() { return rulegrammar::NextToken(yylval); }
}  // namespace

// Every failure the parser itself detects carries the text of the state it
// was in.
#define yyerror(message) rulegrammar::RecordError(message, yystate)
// The stacks never grow: a full stack records its message and ends the
// parse (bison aborts when the size stays as it was).
#define yyoverflow(message, ss, ssSize, vs, vsSize, stackSize) \
  rulegrammar::RecordError("parser stack overflow", yystate)
#define YYINITDEPTH 201
#define YYMAXDEPTH 201

#define STOP_UNLESS(check) \
  do {                     \
    if (!(check))          \
      YYABORT;             \
  } while (0)

using namespace rulegrammar;
}

%token EndOfInput 0
%token Comma 258 Nil 259 AddPunct 260 AddSourceWord 261 AddTargetWord 262 Value 263
%token LeftParen 264 POFS_NAME 265 Plus 266 STRING 267 RightParen 268 SYNTH_ATTR 269
%token GLOBAL_VAR 270 Node 271 Dot 272 CurNode 273 ExcludeMorph 274 ExcludeAttr 275
%token SetAttr 276 RefAttr 277 Assign 278 CONSTANT 279 Greater 280 LeftBracket 281
%token RightBracket 282 Less 283 AddGroup 284 Slash 285 Backslash 286 If 287
%token LeftBrace 288 RightBrace 289 Else 290 VERBAL 291 Nominal 292 Equal 293 Category 294
%token NotEqual 295 Colon 296 MORPH_FORM 297 DICT_ATTR 298 HasAttr 299 IsAttr 300
%token Source 301 Target 302 CPair 303 Last 304 First 305 Trans 306 NODE_TYPE 307 CHILD 308
%token Parent 309 PUNCT_TYPE 310 Not 311 DepthTraverse 312 LeftTraverse 313 RightReduce 314
%token TopTraverse 315 BottomUp 316 IDENTIFIER 317 Semicolon 318 PROCEDURE 319 Arrow 321
%token CATEGORY_VALUE 322 NodeType 323 PunctType 324 Referents 325 Primary 326 ALL 327
%token Guess 328 Disambiguate 329 FRAME_EDIT 330 NODEREF_ATTR 331 INTRINSIC 332
%token AddAuxNode 333 AddAux2Node 334 AddAux3Node 335 AddStringNode 336 As 337
%token AgreesWith 338 IsParticleOf 339 AddSubjectPPro 340 CallKeyedRules 341 VERBFRAME 342
%token FRAME_ELEMENT 343 AddObj 347 MAKE 348 ChangeWord 349 CombineParticle 350
%token SetPrimary 351 AddSecondary 352 VerbAction 353 SCAN_FAILED 354 AndAnd 355 OrOr 356

/* `||` binds tighter than `&&`: a && b || c is a && (b || c). */
%left AndAnd
%left OrOr

%start Input

%%

Input: ParseStart UnitList ;

ParseStart: %empty { StartParse(); } ;

UnitList: UnitList Unit | %empty ;

Unit: RuleProcedure | StatementProcedure | FrameProcedure ;

/* Verb-frame procedures */

FrameProcedure:
  VERBFRAME IDENTIFIER LeftParen RightParen LeftBrace FrameRuleList RightBrace
    { STOP_UNLESS(CompleteFrameProcedure($2, yystate)); }
  ;

FrameRuleList: FrameRuleList FrameRule | %empty ;

FrameRule: FramePattern Arrow FrameAction Semicolon { AddRule($1, $3); } ;

FramePattern: STRING FrameElementList
    { $$ = Of(ValueTuple(kOpMatchVerb, STR($1))); $$.AndValue($2); }
  ;

FrameElementList:
    FrameElementList FrameElement { $$ = std::move($1); $$.AndValue($2); }
  | %empty { $$ = CSymbolValue(); }
  ;

FrameElement:
  FrameElementKind LeftParen Constant FrameCondition RightParen
    { $$ = Of(ValueTuple(static_cast<uint8_t>($1.AsInt()), $3.ToRuleValue())); $$.AndValue($4); }
  ;

FrameElementKind: FRAME_ELEMENT { $$ = CSymbolValue($1.AsInt()); } ;

FrameCondition:
    %empty { $$ = CSymbolValue(); }
  | Comma FrameConditionStart TestExpression { $$ = std::move($3); }
  ;

FrameConditionStart: %empty { SetCurrentPositionToRoot(); } ;

FrameAction: STRING FrameEditList
    { $$ = Of(ValueTuple(kOpChangeVerb, STR($1))); $$.AndValue($2); }
  ;

FrameEditList:
    FrameEditList FrameEdit { $$ = std::move($1); $$.AndValue($2); }
  | %empty { $$ = CSymbolValue(); }
  ;

FrameEdit:
    AddObj LeftParen Constant Comma STRING Comma STRING RightParen
    { $$ = AddObjEdit($1, $3, $5, $7); }
  | AddObj LeftParen Constant Comma STRING Comma STRING Comma AttrActionList RightParen
    { $$ = AddObjEdit($1, $3, $5, $7); $$.AndValue($9); }
  | MAKE LeftParen Constant Comma Constant RightParen
    { $$ = MakeEdit($1, $3, $5); }
  | MAKE LeftParen Constant Comma Constant Comma AttrActionList RightParen
    { $$ = MakeEdit($1, $3, $5); $$.AndValue($7); }
  | FRAME_EDIT LeftParen Constant RightParen
    { $$ = Of(ValueTuple(static_cast<uint8_t>($1.AsInt()), $3.ToRuleValue())); }
  | VerbAction LeftParen AttrActionList RightParen
    { $$ = Of(NewTuple(kOpGotoVerb)); $$.AndValue($3); }
  ;

/* Statement procedures */

StatementProcedure:
  PROCEDURE IDENTIFIER LeftParen RightParen LeftBrace CallList RightBrace
    { STOP_UNLESS(CompleteStatementProcedure($1, $2, $6, yystate)); }
  ;

CallList:
    CallList CallStatement { $$ = std::move($1); $$.AndValue($2); }
  | %empty { $$ = CSymbolValue(); }
  ;

CallStatement:
    IDENTIFIER LeftParen RightParen Semicolon { $$ = Of(ValueTuple(kOpCall, STR($1))); }
  | CallKeyedRules LeftParen CONSTANT RightParen Semicolon
    { $$ = Of(TupleWith(kOpCallKeyedRules, $3.AsInt())); }
  ;

/* Pattern procedures */

RuleProcedure:
  TraversalKind IDENTIFIER LeftParen RightParen LeftBrace PatternRuleList RightBrace
    { Trace("RuleProcedure\n"); STOP_UNLESS(CompletePatternProcedure($1, $2, yystate)); }
  ;

TraversalKind:
    RightReduce { $$ = CSymbolValue(TOK_RightReduce); }
  | LeftTraverse { $$ = CSymbolValue(TOK_LeftTraverse); }
  | TopTraverse { $$ = CSymbolValue(TOK_TopTraverse); }
  | DepthTraverse { $$ = CSymbolValue(TOK_DepthTraverse); }
  | BottomUp { $$ = CSymbolValue(TOK_BottomUp); }
  ;

PatternRuleList: PatternRuleList PatternRule | %empty ;

PatternRule: startRule PatternList Arrow ActionList Semicolon
    { STOP_UNLESS(EndPatternRule($2, $4, yystate)); }
  ;

startRule: %empty { StartPatternRule(); } ;

PatternList:
    PatternList PatternNode { $$ = std::move($1); $$.AndValue($2); NextSibling(); }
  | PatternNode { $$ = std::move($1); NextSibling(); }
  ;

PatternNode:
    NodeTest
  | NodeTest ChildrenOpen PatternList ChildrenClose
    { $$ = std::move($1); $$.AndValue($3); $$.AndTuple(TupleWith(kOpChildCount, LastChildCount())); }
  | NodeTest ChildrenOpen PatternList AllMarker ChildrenClose { $$ = std::move($1); $$.AndValue($3); }
  | NodeTest ChildrenOpen AllMarker ChildrenClose
  ;

AllMarker: LeftBrace ALL RightBrace { STOP_UNLESS(AddAllMarker(yystate)); } ;

ChildrenOpen: Slash { OpenChildren(); } ;

ChildrenClose: Backslash { CloseChildren(); } ;

NodeTest:
    Less TestExpression Greater
    { Trace("NodeTest\n"); $$ = std::move($2); STOP_UNLESS(AddPatternNode(0, yystate)); }
  | LeftBracket TestExpression RightBracket
    { $$ = std::move($2); $$.MarkOptional(CurrentPosition(), 1); STOP_UNLESS(AddPatternNode(1, yystate)); }
  ;

TestExpression:
    TestExpression AndAnd TestExpression { $$ = std::move($1); $$.AndValue($3); }
  | TestExpression OrOr TestExpression { $$ = std::move($1); $$.OrValue($3); }
  | UnaryTestExpression
  ;

UnaryTestExpression:
    LeftParen TestExpression RightParen { Trace("UnaryTestExpression\n"); $$ = std::move($2); }
  | Test { Trace("UnaryTestExpression\n"); }
  | Not UnaryTestExpression { STOP_UNLESS(Negated($2, $$, yystate)); }
  ;

Test:
    AttrPath AttrTest { $$ = Of(WithNodePath($2.GetTuple(), $1)); Trace("Test--AttrTest\n"); }
  | SelectedPath NodeType NODE_TYPE
    { $$ = Of(WithNodePath(TupleWith(kOpGroupNode, $3.AsInt()), $1)); Trace("Test--GroupType\n"); }
  | SelectedPath PunctType PUNCT_TYPE
    { $$ = Of(WithNodePath(TupleWith(kOpPunctNode, $3.AsInt()), $1)); }
  | GLOBAL_VAR Equal Constant
    { $$ = Of(GlobalTest(kOpGlobalEqual, $1, $3)); Trace("Test--GlobalVariableEqual\n"); }
  | GLOBAL_VAR NotEqual Constant { $$ = Of(GlobalTest(kOpNotGlobalEqual, $1, $3)); }
  | As AgreementCategory AgreesWith NodeIndex As AgreementCategory
    { $$ = Of(AgreementTest($2, $4, $6)); }
  | IsParticleOf NodeIndex { $$ = Of(ParticleTest($2)); }
  ;

AgreementCategory:
    POFS_NAME { $$ = CSymbolValue($1.AsInt()); }
  | Nominal { $$ = CSymbolValue(64); }
  | VERBAL { $$ = CSymbolValue($1.AsInt() == 0 ? 65 : 66); }
  ;

NodeIndex:
    NodeIndex Dot CONSTANT { $$ = Of(AppendIndex($1.GetTuple(), $3.AsInt())); }
  | CONSTANT { $$ = Of(IndexTuple($1.AsInt())); }
  ;

/* Node paths */

AttrPath: StepPath RefSelector TransPart CPairPart SidePart
    { $$ = std::move($1); $$.AppendPath($2); $$.AppendPath($3); $$.AppendPath($4); $$.AppendPath($5); }
  ;

SelectedPath: StepPath RefSelector { $$ = std::move($1); $$.AppendPath($2); } ;

RefSelector:
    Referents Dot { $$ = SelectorPath(kSelectReferents); }
  | Primary Dot { $$ = SelectorPath(kSelectPrimary); }
  | %empty { $$ = SelectorPath(kSelectNode); }
  ;

StepPath:
    CurNode Dot StepList Dot { $$ = std::move($3); }
  | %empty { $$ = CSymbolValue(); }
  ;

StepList:
    StepList Dot Step { $$ = std::move($1); $$.AppendPath($3); }
  | Step
  ;

Step:
    CONSTANT { $$ = StepValue(kStepChild, 0, $1.AsInt()); }
  | CHILD LeftParen NODE_TYPE RightParen { $$ = StepValue($1.AsInt(), $3.AsInt(), 0); }
  | Parent LeftParen NODE_TYPE RightParen { $$ = StepValue(kStepParentOfType, $3.AsInt(), 0); }
  | Parent { $$ = StepValue(kStepParent, 0, 0); }
  ;

TransPart: TransIndex Dot { $$ = std::move($1); } | %empty { $$ = CSymbolValue(); } ;

TransIndex:
    Trans LeftBracket CONSTANT RightBracket { $$ = ReadingPath($3.AsInt(), 0); }
  | Trans LeftBracket POFS_NAME RightBracket { $$ = ReadingPath(-3, $3.AsInt()); }
  | Trans LeftBracket FirstLast RightBracket
    { $$ = ReadingPath($3.AsInt() == TOK_First ? -1 : -2, 0); }
  ;

FirstLast:
    First { $$ = CSymbolValue(TOK_First); }
  | Last { $$ = CSymbolValue(TOK_Last); }
  ;

CPairPart: CPairIndex Dot { $$ = std::move($1); } | %empty { $$ = CSymbolValue(); } ;

CPairIndex:
    CPair LeftBracket CONSTANT RightBracket { $$ = PairPath($3.AsInt()); }
  | CPair LeftBracket FirstLast RightBracket { $$ = PairPath($3.AsInt() == TOK_First ? -1 : -2); }
  ;

SidePart:
    Source Dot { $$ = SidePath(0); }
  | %empty { $$ = SidePath(0); }
  | Target Dot { $$ = SidePath(1); }
  ;

/* Attribute tests */

AttrTest:
    AttrTestKind AttrParm
    {
      $$ = Of(WithOpcode($2.GetTuple(), $1.AsInt() == TOK_IsAttr ? kOpIsAttr : kOpHasAttr));
      Trace("AttrTest\n");
    }
  | ValueAttr Equal Constant { $$ = Of(ValueTest($1.GetTuple(), $3)); }
  ;

AttrTestKind:
    IsAttr { $$ = CSymbolValue(TOK_IsAttr); }
  | HasAttr { $$ = CSymbolValue(TOK_HasAttr); }
  ;

AttrParm:
    POFS_NAME { $$ = Of(AttrArgument(144, $1.AsInt(), CRuleValue())); Trace("AttrParm--PofS\n"); }
  | POFS_NAME Plus DICT_ATTR
    { $$ = Of(AttrArgument(145, $1.AsInt(), INT($3))); Trace("AttrParm--DictAttr\n"); }
  | POFS_NAME Plus STRING
    { $$ = Of(AttrArgument(146, $1.AsInt(), STR($3))); Trace("AttrParm--StringAttr\n"); }
  | POFS_NAME Colon STRING
    { $$ = Of(AttrArgument(147, $1.AsInt(), STR($3))); Trace("AttrParm--Headword\n"); }
  | MorphClass Colon MORPH_FORM
    { $$ = Of(AttrArgument(148, $1.AsInt(), INT($3))); Trace("AttrParm--GeneralMorphQuery\n"); }
  | POFS_NAME Colon MORPH_FORM
    { $$ = Of(AttrArgument(151, $1.AsInt(), INT($3))); Trace("AttrParm--PofSMorphQuery\n"); }
  | Category Equal CATEGORY_VALUE
    { $$ = Of(AttrArgument(149, $1.AsInt(), INT($3))); Trace("AttrParm--CategoryQuery\n"); }
  | SYNTH_ATTR Equal Constant
    { $$ = Of(AttrArgument(150, $1.AsInt(), $3.ToRuleValue())); Trace("AttrParm--SynthAttr\n"); }
  ;

MorphClass:
    Nominal { $$ = CSymbolValue(1); }
  | VERBAL
    {
      if ($1.AsInt() != 0)
        RecordError("Expected 'Verbal'", yystate);
      $$ = CSymbolValue(3);
    }
  ;

Constant: STRING | CONSTANT ;

ValueAttr:
    SYNTH_ATTR { $$ = Of(TupleWith(kOpPushSynthAttr, $1.AsInt())); }
  | Value LeftParen POFS_NAME Plus STRING RightParen
    { $$ = Of(WithValue(TupleWith(kOpPushStringAttr, $3.AsInt()), STR($5))); }
  ;

/* Productions */

ActionList:
    ActionList Action { $$ = std::move($1); $$.AndValue($2); }
  | Action
  ;

Action:
    // Read with every check of its parts, and dropped: the value is that
    // of "if", which carries no tuple.
    If LeftBrace TestExpression RightBrace ActionList Else LeftBrace ActionList RightBrace
    { $$ = std::move($1); }
  | SimpleAction GroupOpen ActionList GroupClose
    {
      STOP_UNLESS(CheckGroupReference($1, $3));
      $$ = std::move($1); $$.AndValue($2); $$.AndValue($3); $$.AndValue($4);
    }
  | SimpleAction
  ;

GroupOpen: Slash { STOP_UNLESS(PushGroup(yystate)); $$ = Of(NewTuple(kOpDescendInto)); } ;

GroupClose: Backslash { PopGroup(); $$ = Of(NewTuple(kOpAscendToParent)); } ;

SimpleAction:
    AddGroup LeftParen NODE_TYPE Comma ChildRefList RightParen
    { $$ = Of(TupleWith(kOpAddGroup, $3.AsInt())); $$.AndValue($5); NodeCreated(); }
  | AddStringNode ValueExpr
    { $$ = std::move($2); $$.AndTuple(NewTuple(kOpAddStringNode)); NodeCreated(); }
  | AuxNodeKind Node LeftParen NodeIndex RightParen
    {
      STOP_UNLESS(RequirePatternNode($4));
      $$ = Of(WithOperand1(WithOpcode($4.GetTuple(), kOpAddAuxNode), $1.AsInt()));
      NodeCreated();
    }
  | WordNodeKind LeftParen ValueExpr Comma POFS_NAME RightParen
    {
      $$ = std::move($3);
      $$.AndTuple(TupleWith($1.AsInt() == TOK_AddTargetWord ? kOpAddTargetWord : kOpAddSourceWord,
                            $5.AsInt()));
      NodeCreated();
    }
  | AddPunct LeftParen PUNCT_TYPE RightParen
    { $$ = Of(TupleWith(kOpAddPunctuation, $3.AsInt())); NodeCreated(); }
  | Less NodeRef AttrActionList Greater
    { STOP_UNLESS(CheckOptional($2, 0, yystate)); $$ = std::move($2); $$.AndValue($3); NodeNamed(); }
  | LeftBrace AllRef RightBrace { $$ = std::move($2); NodeNamed(); }
  | Less NodeRef FRAME_EDIT Greater
    { STOP_UNLESS(CheckOptional($2, 0, yystate)); $$ = std::move($2); $$.AndTuple(NewTuple(kOpDelete)); NodeNamed(); }
  | LeftBracket NodeRef AttrActionList RightBracket
    {
      STOP_UNLESS(CheckOptional($2, 1, yystate));
      $$ = std::move($2); $$.AndValue($3); $$.AndTuple(NewTuple(kOpEndOfOptional));
      NodeNamed();
    }
  ;

AuxNodeKind:
    AddAuxNode { $$ = CSymbolValue(1); }
  | AddAux2Node { $$ = CSymbolValue(2); }
  | AddAux3Node { $$ = CSymbolValue(3); }
  | AddSubjectPPro { $$ = CSymbolValue(4); }
  ;

ChildRefList:
    ChildRefList Comma NodeIndex
    {
      STOP_UNLESS(RequirePatternNode($3));
      $$ = std::move($1); $$.AndTuple(WithOpcode($3.GetTuple(), kOpAddReference));
    }
  | Nil { $$ = CSymbolValue(); }
  | NodeIndex
    { STOP_UNLESS(RequirePatternNode($1)); $$ = Of(WithOpcode($1.GetTuple(), kOpSetPrimaryRef)); }
  ;

WordNodeKind:
    AddTargetWord { $$ = CSymbolValue(TOK_AddTargetWord); }
  | AddSourceWord { $$ = CSymbolValue(TOK_AddSourceWord); }
  ;

AllRef: NodeIndex { STOP_UNLESS(NameAllMarker($1, $$, yystate)); } ;

NodeRef: NodeIndex { STOP_UNLESS(NamePatternNode($1, $$, yystate)); } ;

/* Attribute actions */

AttrActionList:
    AttrActionList AttrAction { $$ = std::move($1); $$.AndValue($2); }
  | %empty { $$ = CSymbolValue(); }
  ;

AttrAction:
    GLOBAL_VAR Assign ValueExpr { $$ = std::move($3); $$.AndTuple(TupleWith(kOpSetGlobal, $1.AsInt())); }
  | PathAction
  | IntrinsicCall
  | RefKind LeftParen NodeIndex RightParen
    {
      STOP_UNLESS(RequirePatternNode($3));
      $$ = Of(WithOpcode($3.GetTuple(),
                            $1.AsInt() == TOK_SetPrimary ? kOpSetPrimaryRef : kOpAddReference));
    }
  ;

RefKind:
    SetPrimary { $$ = CSymbolValue(TOK_SetPrimary); }
  | AddSecondary { $$ = CSymbolValue(TOK_AddSecondary); }
  ;

IntrinsicCall: INTRINSIC LeftParen RightParen { $$ = Of(TupleWith(kOpCallIntrinsic, $1.AsInt())); } ;

PathAction:
    AttrPath AttrUpdate { $$ = Of(WithNodePath($2.GetTuple(), $1)); Trace("Test--AttrTest\n"); }
  | AttrPath SYNTH_ATTR Assign ValueExpr
    { $$ = std::move($4); $$.AndTuple(WithNodePath(TupleWith(kOpSetSynthAttr, $2.AsInt()), $1)); }
  | AttrPath NODEREF_ATTR Assign Node LeftParen NodeIndex RightParen
    {
      STOP_UNLESS(CheckNodeReference($6, yystate));
      $$ = Of(WithNodePath(WithOperand1(WithOpcode($6.GetTuple(), kOpSetNodeRefAttr), $2.AsInt()), $1));
    }
  | AttrPath NODEREF_ATTR Assign Node LeftParen NodeIndex RightParen Dot AttrPath NODEREF_ATTR
    {
      STOP_UNLESS(RequirePatternNode($6));
      $$ = CopiedNodeReference($1, $2, $6, $9, $10);
    }
  | AttrPath WordEdit ValueExpr
    {
      $$ = std::move($3);
      $$.AndTuple(WithNodePath(NewTuple($2.AsInt() == TOK_ChangeWord ? kOpCD_ChangeWord
                                                                      : kOpCD_CombineParticle), $1));
    }
  ;

AttrUpdate:
    AttrUpdateKind AttrParm { $$ = Of(WithOpcode($2.GetTuple(), UpdateOpcode($1.AsInt()))); Trace("AttrTest\n"); }
  | Guess AttrParm CONSTANT
    { $$ = Of(WithOperand4(WithOpcode($2.GetTuple(), kOpGuessAttr), $3.AsInt())); }
  | Disambiguate { $$ = Of(NewTuple(kOpDisambiguate)); }
  ;

WordEdit:
    ChangeWord { $$ = CSymbolValue(TOK_ChangeWord); }
  | CombineParticle { $$ = CSymbolValue(TOK_CombineParticle); }
  ;

AttrUpdateKind:
    SetAttr { $$ = CSymbolValue(TOK_SetAttr); }
  | ExcludeAttr { $$ = CSymbolValue(TOK_ExcludeAttr); }
  | ExcludeMorph { $$ = CSymbolValue(TOK_ExcludeMorph); }
  ;

ValueExpr:
    SimpleValue
  | Node LeftParen NodeIndex RightParen Dot AttrPath ValueAttr
    {
      STOP_UNLESS(RequirePatternNode($3));
      $$ = Of(WithNodePath(WithPosition(WithOpcode($7.GetTuple(), kOpPushProdSynth),
                                           $3.GetTuple().GetPosition()), $6));
    }
  ;

SimpleValue:
    Constant { $$ = Of(ValueTuple(kOpPushConstant, $1.ToRuleValue())); }
  | GLOBAL_VAR { $$ = Of(TupleWith(kOpPushGlobal, $1.AsInt())); }
  ;

%%

#define RULE_TOKEN(kind, Name) static_assert(TOK_##Name == kind, "token " #Name);
#include "engine/compiler/RuleTokens.def"
