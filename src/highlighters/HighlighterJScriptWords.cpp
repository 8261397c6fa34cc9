/*
 * Defines the three JavaScript word lists at namespace scope, with external linkage, as
 * string_views over string literals, so they need no construction at start-up and outlive every
 * user. Each list is one long literal split into adjacent pieces that the compiler joins. Every
 * piece but the last ends with a comma, so no word is cut at a piece boundary. Because lookups are
 * exact case, a word and its capitalised form can sit in different lists without clashing.
 */
#include "highlighters/HighlighterJScriptWords.h"

namespace tarvel {

// Exact case keeps these apart from look-alikes in the other lists: null and boolean are reserved
// here, while Null and Boolean are in kJScriptNonReservedWords.
const std::string_view kJScriptReservedWords =
    "abstract,boolean,break,byte,callee,case,catch,char,class,const,constructor,continue,debugger,default,"
    "delete,do,double,else,enum,export,extends,false,final,finally,float,for,function,goto,if,implements,"
    "import,in,instanceof,int,interface,long,NaN,native,new,null,package,private,protected,prototype,public,"
    "return,short,start,static,super,switch,synchronized,this,throw,throws,transient,true,try,typeof,var,void,"
    "while,with";

// Written in mixed case as onClick, onMouseOver and so on; with exact-case matching, an
// all-lower-case onclick in the source is not found here.
const std::string_view kJScriptEventNames =
    "onAbort,onBlur,onChange,onClick,onDblClick,onError,onFocus,onKeyDown,onKeyPress,onKeyUp,onLoad,"
    "onMouseDown,onMouseMove,onMouseOut,onMouseOver,onMouseUp,onReset,onSelect,onSubmit,onUnload";

// Constructors and their instances are listed apart because case matters, for example Form and
// form, Window and window, Undefined and undefined; each spelling must be present to be found.
const std::string_view kJScriptNonReservedWords =
    "abs,acos,action,alert,align,alinkColor,All,all,Anchor,anchor,anchors,appCodeName,Applet,applets,appName,"
    "appVersion,Area,Arguments,arguments,Array,asin,atan,atan2,back,background,bgColor,big,blink,blur,body,"
    "bold,Boolean,border,bottom,Button,call,caller,captureEvents,ceil,charAt,charCodeAt,Checkbox,checked,clear,"
    "clearInterval,clearTimeout,click,close,closed,color,complete,concat,confirm,cookie,cos,current,Date,"
    "defaultChecked,defaultSelected,defaultStatus,defaultValue,description,display,document,domain,E,elements,"
    "Embed,embeds,enabledPlugin,encoding,escape,eval,event,exp,fgColor,filename,FileUpload,find,fixed,Float,"
    "floor,focus,fontcolor,fontsize,Form,form,forms,forward,Frame,frames,fromCharCode,Function,getDate,getDay,"
    "getElementById,getFullYear,getHours,getMilliseconds,getMinutes,getMonth,getSeconds,getTime,"
    "getTimezoneOffset,getUTCDate,getUTCDay,getUTCFullYear,getUTCHours,getUTCMilliseconds,getUTCMinutes,"
    "getUTCMonth,getUTCSeconds,getYear,Global,go,handleEvent,hash,height,Hidden,History,history,home,host,"
    "hostname,href,hspace,Image,images,index,indexOf,Infinity,innerHeight,innerWidth,input,isFinite,isNaN,"
    "italics,java,javaEnabled,join,lastIndexOf,lastModified,Layer,layers,left,length,Link,link,linkColor,links,"
    "LN10,LN2,Location,location,locationbar,log,LOG10E,LOG2E,logon,lowsrc,match,Math,max,MAX_VALUE,menubar,"
    "method,MimeType,mimeTypes,min,MIN_VALUE,moveBy,moveTo,name,Navigator,navigator,NEGATIVE_INFINITY,netscape,"
    "next,Null,Number,Object,open,opener,Option,options,outerHeight,outerWidth,Packages,pageX,pageXOffset,"
    "pageY,pageYOffset,parent,parse,parseFloat,parseInt,Password,pathname,personalbar,PI,platform,Plugin,"
    "plugins,port,POSITIVE_INFINITY,pow,previous,print,prompt,protocol,Radio,random,referrer,refresh,RegExp,"
    "releaseEvents,reload,replace,Reset,reset,resizeBy,resizeTo,reverse,right,round,routeEvent,screen,scroll,"
    "scrollbars,scrollBy,scrollTo,search,Select,select,selected,selectedIndex,self,setDate,setFullYear,"
    "setHours,setInterval,setMilliseconds,setMinutes,setMonth,setSeconds,setTime,setTimeout,setUTCDate,"
    "setUTCFullYear,setUTCHours,setUTCMilliseconds,setUTCMinutes,setUTCMonth,setUTCSeconds,setYear,sin,slice,"
    "small,sort,split,sqrt,SQRT1_2,SQRT2,src,status,statusbar,stop,strike,String,style,sub,Submit,submit,"
    "substr,substring,suffixes,sup,tags,taint,taintEnabled,tan,target,Text,text,Textarea,title,toGMTString,"
    "toLocaleString,toLowerCase,toolbar,top,toSource,toString,toUpperCase,toUTCString,type,Undefined,undefined,"
    "unescape,untaint,unwatch,URL,userAgent,UTC,value,valueOf,visibility,vlinkColor,vspace,watch,width,Window,"
    "window,write,writeln,zIndex";

} // namespace tarvel
