// Hand-kept reserved words of the most used languages, where Prism's patterns are incomplete
// or list builtins rather than reserved words.
'use strict';

const words = (text) => text.trim().split(/\s+/);

const SQL = words(`
ADD ALL ALTER AND ANY AS ASC BEGIN BETWEEN BY CASCADE CASE CAST CHECK COLLATE COLUMN COMMIT
CONSTRAINT CREATE CROSS CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATABASE DEFAULT DELETE DESC
DISTINCT DROP ELSE END ESCAPE EXCEPT EXISTS FALSE FOREIGN FROM FULL FUNCTION GRANT GROUP HAVING IF
IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY LEFT LIKE LIMIT NATURAL NOT NULL OFFSET ON OR
ORDER OUTER PRIMARY PROCEDURE REFERENCES REPLACE REVOKE RIGHT ROLLBACK SAVEPOINT SELECT SET TABLE
THEN TO TRANSACTION TRIGGER TRUE TRUNCATE UNION UNIQUE UPDATE USING VALUES VIEW WHEN WHERE WITH
INTEGER VARCHAR CHAR TEXT DATE TIMESTAMP BOOLEAN DECIMAL NUMERIC REAL FLOAT BIGINT SMALLINT
COUNT SUM AVG MIN MAX COALESCE`);

module.exports = {
    c: words(`auto break case char const continue default do double else enum extern float for goto
        if inline int long register restrict return short signed sizeof static struct switch typedef
        union unsigned void volatile while _Alignas _Alignof _Atomic _Bool _Complex _Generic
        _Imaginary _Noreturn _Static_assert _Thread_local NULL true false bool`),
    cpp: words(`alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
        char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
        co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit
        export extern false final float for friend goto if import inline int long module mutable
        namespace new noexcept not not_eq nullptr operator or or_eq override private protected public
        register reinterpret_cast requires return short signed sizeof static static_assert static_cast
        struct switch template this thread_local throw true try typedef typeid typename union unsigned
        using virtual void volatile wchar_t while xor xor_eq`),
    csharp: words(`abstract as base bool break byte case catch char checked class const continue
        decimal default delegate do double else enum event explicit extern false finally fixed float
        for foreach goto if implicit in int interface internal is lock long namespace new null object
        operator out override params private protected public readonly ref return sbyte sealed short
        sizeof stackalloc static string struct switch this throw true try typeof uint ulong unchecked
        unsafe ushort using virtual void volatile while add alias async await dynamic get global init
        nameof partial record remove required set value var when where yield`),
    java: words(`abstract assert boolean break byte case catch char class const continue default do
        double else enum extends final finally float for goto if implements import instanceof int
        interface long native new package private protected public return short static strictfp super
        switch synchronized this throw throws transient try void volatile while true false null var
        record sealed permits non-sealed yield`),
    javascript: words(`async await break case catch class const continue debugger default delete do
        else export extends false finally for function if import in instanceof let new null of return
        static super switch this throw true try typeof undefined var void while with yield`),
    typescript: words(`abstract any as asserts async await bigint boolean break case catch class const
        constructor continue debugger declare default delete do else enum export extends false finally
        for from function get if implements import in infer instanceof interface is keyof let module
        namespace never new null number object of override private protected public readonly return
        satisfies set static string super switch symbol this throw true try type typeof undefined
        unique unknown var void while with yield`),
    python: words(`False None True and as assert async await break case class continue def del elif
        else except finally for from global if import in is lambda match nonlocal not or pass raise
        return try type while with yield self`),
    ruby: words(`BEGIN END __ENCODING__ __FILE__ __LINE__ alias and begin break case class def
        defined? do else elsif end ensure false for if in module next nil not or redo rescue retry
        return self super then true undef unless until when while yield attr_accessor attr_reader
        attr_writer include extend require require_relative private protected public raise`),
    go: words(`break case chan const continue default defer else fallthrough for func go goto if
        import interface map package range return select struct switch type var true false nil iota
        bool byte complex64 complex128 error float32 float64 int int8 int16 int32 int64 rune string
        uint uint8 uint16 uint32 uint64 uintptr any append cap close copy delete len make new panic
        print println recover`),
    rust: words(`as async await break const continue crate dyn else enum extern false fn for if impl
        in let loop match mod move mut pub ref return self Self static struct super trait true type
        union unsafe use where while bool char str i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize
        f32 f64 String Vec Option Some None Result Ok Err Box`),
    swift: words(`associatedtype class deinit enum extension fileprivate func import init inout
        internal let open operator private precedencegroup protocol public rethrows static struct
        subscript typealias var break case catch continue default defer do else fallthrough for guard
        if in repeat return throw switch where while as Any false is nil self Self super throws true
        try async await actor some any convenience dynamic final lazy mutating nonmutating optional
        override required unowned weak willSet didSet get set`),
    kotlin: words(`as break class continue do else false for fun if in interface is null object
        package return super this throw true try typealias typeof val var when while by catch
        constructor delegate dynamic field file finally get import init param property receiver set
        setparam where abstract actual annotation companion const crossinline data enum expect
        external final infix inline inner internal lateinit noinline open operator out override
        private protected public reified sealed suspend tailrec vararg`),
    php: words(`abstract and array as break callable case catch class clone const continue declare
        default do echo else elseif empty enddeclare endfor endforeach endif endswitch endwhile enum
        extends final finally fn for foreach function global goto if implements include include_once
        instanceof insteadof interface isset list match namespace new or print private protected
        public readonly require require_once return static switch throw trait try unset use var while
        xor yield true false null self parent`),
    bash: words(`if then else elif fi case esac for select while until do done in function time
        break continue return exit export local readonly declare typeset unset shift source eval exec
        trap set echo printf read test true false`),
    zsh: words(`if then else elif fi case esac for foreach select while until repeat do done in
        function time coproc break continue return exit export local readonly declare typeset
        integer float unset shift source eval exec trap set setopt unsetopt autoload zmodload
        bindkey zstyle echo print printf read test true false`),
    sql: SQL,
    sqlite: SQL.concat(words(`AUTOINCREMENT ATTACH DETACH PRAGMA VACUUM REINDEX ANALYZE EXPLAIN
        QUERY PLAN GLOB REGEXP WITHOUT ROWID STRICT CONFLICT ABORT FAIL IGNORE TEMP TEMPORARY
        VIRTUAL INDEXED BLOB`)),
    mysql: SQL.concat(words(`AUTO_INCREMENT ENGINE CHARSET DATABASES DESCRIBE SHOW TABLES UNSIGNED
        ZEROFILL TINYINT MEDIUMINT LONGTEXT MEDIUMTEXT ENUM DATETIME DELIMITER REGEXP STRAIGHT_JOIN
        IGNORE LOCK UNLOCK DUPLICATE`)),
    postgresql: SQL.concat(words(`SERIAL BIGSERIAL RETURNING ILIKE SIMILAR LATERAL JSONB UUID
        ARRAY SCHEMA SEQUENCE EXTENSION LANGUAGE PLPGSQL DECLARE RAISE NOTICE EXCEPTION PERFORM
        LOOP CONFLICT NOTHING DO MATERIALIZED CONCURRENTLY VACUUM ANALYZE`)),
    plsql: SQL.concat(words(`DECLARE EXCEPTION LOOP EXIT ELSIF RAISE PACKAGE BODY CURSOR OPEN FETCH
        CLOSE RETURN RECORD TYPE ROWTYPE VARCHAR2 NUMBER PLS_INTEGER BINARY_INTEGER OTHERS
        NO_DATA_FOUND PRAGMA IMMEDIATE EXECUTE BULK COLLECT FORALL DBMS_OUTPUT SYSDATE`)),
    lua: words(`and break do else elseif end false for function goto if in local nil not or repeat
        return then true until while self require pairs ipairs print tostring tonumber type pcall error
        setmetatable getmetatable`),
    perl: words(`my our local sub package use no require if elsif else unless while until for
        foreach do last next redo return and or not xor eq ne lt gt le ge cmp undef defined wantarray
        print printf say die warn eval shift push pop unshift splice keys values each exists delete
        scalar ref bless BEGIN END __PACKAGE__ __FILE__ __LINE__ __DATA__ __END__ qw`),
    r: words(`if else repeat while function for in next break TRUE FALSE NULL Inf NaN NA NA_integer_
        NA_real_ NA_character_ library require return invisible stop warning`),
    scala: words(`abstract case catch class def do else extends false final finally for forSome
        if implicit import lazy match new null object override package private protected return
        sealed super this throw trait try true type val var while with yield given using enum export
        then end derives extension inline opaque transparent`),
    dart: words(`abstract as assert async await base break case catch class const continue covariant
        default deferred do dynamic else enum export extends extension external factory false final
        finally for Function get hide if implements import in interface is late library mixin new
        null on operator part required rethrow return sealed set show static super switch sync this
        throw true try typedef var void when while with yield`),
    haskell: words(`case class data default deriving do else foreign if import in infix infixl infixr
        instance let module newtype of qualified as hiding then type where forall mdo family role
        pattern`),
    objectivec: words(`auto break case char const continue default do double else enum extern float
        for goto if inline int long register restrict return short signed sizeof static struct switch
        typedef union unsigned void volatile while @interface @implementation @end @protocol @class
        @property @synthesize @dynamic @selector @encode @try @catch @finally @throw @autoreleasepool
        @import @optional @required @public @private @protected self super nil Nil YES NO id
        instancetype BOOL SEL IMP nonatomic atomic strong weak assign copy readonly readwrite
        nullable nonnull`),
    elixir: words(`def defp defmodule defmacro defmacrop defstruct defprotocol defimpl defdelegate
        defexception defguard do end fn case cond if unless else with for receive try catch rescue
        after raise quote unquote import require alias use when and or not in true false nil`),
    powershell: words(`Begin Break Catch Class Continue Data Define Do DynamicParam Else ElseIf End
        Enum Exit Filter Finally For ForEach From Function Hidden If In InlineScript Param Process
        Return Static Switch Throw Trap Try Until Using Var While Workflow`),
    matlab: words(`break case catch classdef continue else elseif end for function global if
        otherwise parfor persistent return spmd switch try while properties methods events
        enumeration true false`),
    'visual-basic': words(`AddressOf And As Boolean ByRef Byte ByVal Call Case Const Currency Date
        Declare Dim Do Double Each Else ElseIf End Enum Erase Error Exit False For Function Get GoSub
        GoTo If Implements In Integer Is Let Like Long Loop Me Mod New Next Not Nothing Object On
        Option Optional Or Private Property Public RaiseEvent ReDim Resume Return Select Set Single
        Static Step Stop String Sub Then To True Type Until Variant Wend While With Xor`),
    vbnet: words(`AddHandler AddressOf Alias And AndAlso As Boolean ByRef Byte ByVal Call Case Catch
        CBool CByte CChar CDate CDbl CDec Char CInt Class CLng CObj Const Continue CSByte CShort CSng
        CStr CType CUInt CULng CUShort Date Decimal Declare Default Delegate Dim DirectCast Do Double
        Each Else ElseIf End Enum Erase Error Event Exit False Finally For Friend Function Get
        GetType Global GoTo Handles If Implements Imports In Inherits Integer Interface Is IsNot Let
        Lib Like Long Loop Me Mod Module MustInherit MustOverride MyBase MyClass NameOf Namespace
        Narrowing New Next Not Nothing NotInheritable NotOverridable Object Of On Operator Option
        Optional Or OrElse Overloads Overridable Overrides ParamArray Partial Private Property
        Protected Public RaiseEvent ReadOnly ReDim RemoveHandler Resume Return SByte Select Set
        Shadows Shared Short Single Static Step Stop String Structure Sub SyncLock Then Throw To True
        Try TryCast TypeOf UInteger ULong UShort Using When While Widening With WithEvents WriteOnly
        Xor Async Await Iterator Yield`),
    basic: words(`CLS DATA DIM ELSE END FOR GOSUB GOTO IF INPUT LET NEXT ON PRINT READ REM RESTORE
        RETURN STEP STOP THEN TO WHILE WEND AND OR NOT MOD`),
    applescript: words(`about above after against and apart around as aside at back before beginning
        behind below beneath beside between but by considering contain contains continue copy div
        does eighth else end equal equals error every exit false fifth first for fourth from front
        get given global if ignoring in instead into is it its last local me middle mod my ninth not
        of on onto or out over prop property put ref reference repeat return returning script second
        set seventh since sixth some tell tenth that the then third through thru timeout times to
        transaction true try until where while whose with without`),
    docker: words(`FROM RUN CMD LABEL MAINTAINER EXPOSE ENV ADD COPY ENTRYPOINT VOLUME USER WORKDIR
        ARG ONBUILD STOPSIGNAL HEALTHCHECK SHELL AS`),
    makefile: words(`define endef ifdef ifndef ifeq ifneq else endif include -include sinclude
        override export unexport private vpath .PHONY .SUFFIXES .DEFAULT .PRECIOUS .INTERMEDIATE
        .SECONDARY .DELETE_ON_ERROR .ONESHELL .SILENT`),
    cmake: words(`add_compile_definitions add_compile_options add_custom_command add_custom_target
        add_definitions add_dependencies add_executable add_library add_subdirectory add_test
        cmake_minimum_required cmake_policy configure_file else elseif enable_testing endforeach
        endfunction endif endmacro endwhile execute_process file find_library find_package
        find_path find_program foreach function get_filename_component if include
        include_directories install list macro message option project return set
        set_property set_target_properties string target_compile_definitions
        target_compile_features target_compile_options target_include_directories
        target_link_libraries target_sources unset while PUBLIC PRIVATE INTERFACE REQUIRED
        COMPONENTS`),
    markup: words(`html head body title meta link script style div span p a img ul ol li table
        thead tbody tfoot tr th td form input button select option textarea label header footer
        nav main section article aside h1 h2 h3 h4 h5 h6 br hr pre code em strong blockquote
        iframe video audio source canvas svg template slot details summary dialog figure
        figcaption class id href src alt type name value rel`),
    css: words(`@media @import @font-face @keyframes @supports @page @charset @namespace @layer
        @container !important align-items animation background background-color border border-radius
        bottom box-shadow box-sizing color content cursor display flex flex-direction font
        font-family font-size font-weight gap grid grid-template-columns height justify-content left
        letter-spacing line-height margin max-width min-width opacity outline overflow padding
        position right text-align text-decoration top transform transition visibility white-space
        width z-index none auto inherit initial unset block inline inline-block absolute relative
        fixed sticky hidden`),
    json: words('true false null'),
    yaml: words('true false null yes no on off'),
};
